import QtQuick
import Korvalink

// Who is signed in, the smart-mode setting and the account actions.
FocusScope {
    id: root
    readonly property AppState appState: AppScope.state

    ProfileController {
        id: profile
        state: root.appState
        onToastRequested: text => Kl.toastFrom(root, text)
    }

    KlScroller {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16 + 120
        bottomInset: 100

        Column {
            id: column
            x: 20
            y: 16
            width: scroller.width - 40
            spacing: 10

            Reveal {
                width: parent.width
                height: header.implicitHeight
                Column {
                    id: header
                    width: parent.width
                    spacing: 8
                    Avatar {
                        name: profile.displayName
                        seed: profile.avatarSeed
                        size: 88
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                    KlText {
                        width: parent.width
                        text: profile.displayName
                        color: Kl.text
                        font.family: Kl.headFont
                        font.bold: true
                        size: 22
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KlText {
                        width: parent.width
                        text: profile.signInLine
                        color: Kl.dim
                        size: 15
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
            Gap { size: 6 }
            KlText {
                text: "Для опытных"
                color: Kl.withAlpha(Kl.dim, 0.7)
                size: 13
                font.weight: Font.DemiBold
            }
            ProfileRow {
                icon: "route"
                title: "Российские сайты без VPN"
                sub: "Банки и госуслуги открываются напрямую, как обычно"
                Accessible.ignored: true // the switch says it
                trailing: KlSwitch {
                    focus: true
                    on: root.appState ? root.appState.connection.smartMode : true
                    onToggled: on => root.appState.requestSmartMode(on)
                    text: "Российские сайты без VPN"
                    Accessible.name: text
                    Accessible.description: "Банки и госуслуги открываются напрямую, как обычно"
                }
            }
            ProfileRow {
                visible: profile.routerRow
                icon: "router"
                title: "VPN на роутер"
                sub: "Весь дом под защитой без приложения на каждом устройстве"
                handler: () => Kl.openRouter()
            }
            ProfileRow {
                icon: "refresh"
                title: "Сменить ссылку"
                sub: "Если ссылкой поделились — старая перестанет работать"
                handler: () => Kl.confirm("Сменить ссылку?",
                    "Старая ссылка перестанет работать на всех устройствах, где её вставляли вручную. Это приложение переключится само.",
                    "Сменить", false, yes => { if (yes) profile.rotateLink() })
            }
            ProfileRow {
                icon: "doc"
                title: "Условия и конфиденциальность"
                handler: () => profile.openTerms()
            }
            ProfileRow {
                icon: "info"
                title: "О приложении"
                sub: profile.versionLine
            }
            Gap { size: 6 }
            ProfileRow {
                icon: "logout"
                title: "Выйти"
                color: Kl.red
                handler: () => profile.logout()
            }
        }
    }
}
