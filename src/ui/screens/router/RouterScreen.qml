pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The home router: find it, judge it, put the VPN on it with a self-undoing trial, take it
// off again, and keep it with the add-on. A page over the tabs; "Назад" returns to them.
FocusScope {
    id: root
    property bool opened: false
    readonly property AppState appState: AppScope.state
    signal closed()

    function open() {
        opened = true
        back.forceActiveFocus()
    }
    function close() {
        opened = false
        password.text = "" // released with the page
        closed()
    }

    visible: opened
    Keys.onEscapePressed: close()

    RouterController {
        id: router
        state: root.appState
        onToastRequested: text => Kl.toastFrom(root, text)
        onCloseRequested: root.close()
    }

    Rectangle {
        anchors.fill: parent
        color: Kl.background
        MouseArea { anchors.fill: parent } // the tabs below are out of reach
    }
    AuroraBackground { anchors.fill: parent }

    Item {
        id: titleBar
        width: parent.width
        height: 56 * Kl.textScale
        Pressable {
            id: back
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            radius: 12
            handler: () => root.close()
            Accessible.name: "Назад"
            Item {
                width: 40 * Kl.textScale
                height: width
                KlIcon { anchors.centerIn: parent; name: "chevron"; size: 22 * Kl.textScale; color: Kl.text; rotation: 90 }
            }
        }
        KlText {
            anchors.centerIn: parent
            text: "VPN на роутер"
            color: Kl.text
            font.bold: true
            size: 17
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    KlScroller {
        id: scroller
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 40

        Column {
            id: column
            // A line as long in words at every text scale.
            width: Math.min(560 * Kl.textScale, scroller.width - 40)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 14

            RouterText {
                text: "VPN на роутере защищает весь дом: телефоны, телевизор, приставку — без приложения на каждом."
                color: Kl.text
            }

            // intro
            RouterText {
                visible: router.step === RouterController.Intro
                text: "Подключитесь к домашнему Wi-Fi и нажмите кнопку — найдём роутер и скажем, можно ли поставить на него VPN."
            }
            KlButton {
                visible: router.step === RouterController.Intro || router.step === RouterController.Probing
                width: parent.width
                icon: router.step === RouterController.Intro ? "router" : ""
                label: router.step === RouterController.Intro ? "Проверить мой роутер" : "Ищем роутер…"
                loading: router.step === RouterController.Probing
                handler: () => router.probe()
            }

            // result
            Column {
                id: result
                visible: router.step === RouterController.Result
                width: parent.width
                spacing: 14
                readonly property int verdict: router.verdict
                readonly property bool form: verdict === RouterController.Install && !router.subscriptionOffer

                RouterText {
                    visible: result.verdict === RouterController.NotFound
                    text: "Роутер не нашёлся. Проверьте, что устройство подключено к домашнему Wi-Fi или кабелю, а не к мобильному интернету."
                }
                KlButton {
                    visible: result.verdict === RouterController.NotFound
                    width: parent.width
                    kind: "ghost"
                    label: "Проверить ещё раз"
                    handler: () => router.probe()
                }
                RouterText {
                    visible: result.verdict !== RouterController.NotFound
                    title: true
                    text: router.routerName + ({
                        [RouterController.Unsupported]: ": поставить VPN нельзя",
                        [RouterController.Soon]: ": поддержим скоро",
                        [RouterController.Flashable]: ": можно после перепрошивки",
                        [RouterController.Install]: ": можно поставить ✓"
                    })[result.verdict]
                }
                Column {
                    visible: result.verdict === RouterController.Unsupported
                    width: parent.width
                    spacing: 4
                    RouterText { text: "У этого роутера закрытая прошивка — сторонний VPN на неё не ставится. Что можно сделать:" }
                    RouterText { bullet: true; text: "поставить Korvalink на каждое устройство — VPN будет включаться сам;" }
                    RouterText { bullet: true; text: "купить недорогой роутер с OpenWrt (например, Xiaomi AX3000T, Cudy, GL.iNet) и подключить его за этим — VPN поставим в одно нажатие." }
                }
                RouterText {
                    visible: result.verdict === RouterController.Soon
                    text: "VPN на роутеры Keenetic мы готовим. Пока поставьте Korvalink на устройства дома — VPN будет включаться сам."
                }
                RouterText {
                    visible: result.verdict === RouterController.Flashable
                    text: "На этот роутер есть открытая прошивка OpenWrt. После неё VPN ставится отсюда в одно нажатие. Перепрошивку сами не делаем: при ошибке роутер может перестать включаться — делайте её по инструкции, если уверены."
                }
                KlButton {
                    visible: result.verdict === RouterController.Flashable
                    width: parent.width
                    kind: "ghost"
                    icon: "open"
                    label: "Инструкция по перепрошивке"
                    handler: () => router.openGuide()
                }
                RouterText {
                    visible: result.verdict === RouterController.Install && router.subscriptionOffer
                    text: "VPN на роутер — к платной подписке" + router.trialPriceText + ". Оформите подписку и возвращайтесь сюда."
                }
                KlButton {
                    visible: result.verdict === RouterController.Install && router.subscriptionOffer
                    width: parent.width
                    icon: "premium"
                    label: "Оформить подписку"
                    handler: () => router.subscribe()
                }

                // the installation form
                RouterText { visible: result.form && router.priceLine !== ""; text: router.priceLine }
                RouterText {
                    visible: result.form
                    text: "Нужен пароль администратора роутера (root) — тот, которым входите в его настройки. Он уходит только на роутер и нигде не сохраняется."
                }
                KlField {
                    id: password
                    visible: result.form
                    width: parent.width
                    hint: "Пароль роутера"
                    input.echoMode: TextInput.Password
                    input.passwordCharacter: "•"
                    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onSubmitted: router.install(password.text)
                }
                KlText {
                    visible: result.form && router.error !== ""
                    width: parent.width
                    text: router.error
                    color: Kl.red
                    size: 14
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                RouterText {
                    visible: result.form && router.keyChanged
                    text: "Так бывает после сброса или замены роутера — или если в сети чужое устройство. Ничего не отправлено. Напишите в поддержку: поможем проверить и продолжить."
                }
                KlButton {
                    visible: result.form && router.keyChanged
                    width: parent.width
                    kind: "ghost"
                    icon: "chat"
                    label: "Написать в поддержку"
                    handler: () => router.askSupport()
                }
                KlButton {
                    visible: result.form
                    width: parent.width
                    icon: "shield"
                    label: "Поставить VPN на роутер"
                    handler: () => router.install(password.text)
                }
                KlButton {
                    visible: result.form
                    width: parent.width
                    kind: "ghost"
                    label: "Удалить VPN с роутера"
                    handler: () => router.remove(password.text)
                }
                RouterText { visible: result.form; text: "Займёт 1–3 минуты. Место устройства в подписке роутер не занимает." }
            }

            // working
            Glass {
                visible: router.step === RouterController.Working
                width: parent.width
                height: working.implicitHeight + 32
                Accessible.role: Accessible.StaticText
                Accessible.name: router.progress
                Row {
                    id: working
                    width: parent.width
                    spacing: 12
                    Spinner { size: 18; anchors.verticalCenter: parent.verticalCenter }
                    KlText {
                        width: parent.width - 30
                        text: router.progress
                        color: Kl.text
                        size: 15
                        wrapMode: Text.WordWrap
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            RouterText {
                visible: router.step === RouterController.Working
                text: "Не закрывайте приложение. Если что-то пойдёт не так, роутер сам вернёт всё как было — дом не останется без интернета."
            }

            // done
            Glass {
                visible: router.step === RouterController.Done
                width: parent.width
                height: done.implicitHeight + 32
                Accessible.role: Accessible.StaticText
                Accessible.name: "Готово ✓ Весь дом теперь ходит в интернет через Korvalink. На устройствах дома VPN можно не включать."
                Column {
                    id: done
                    width: parent.width
                    spacing: 6
                    RouterText { title: true; text: "Готово ✓"; color: Kl.green }
                    RouterText { text: "Весь дом теперь ходит в интернет через Korvalink. На устройствах дома VPN можно не включать." }
                }
            }
            RouterText { visible: router.step === RouterController.Done && router.payOffer; text: router.payLine }
            KlButton {
                visible: router.step === RouterController.Done && router.payOffer
                width: parent.width
                icon: "check"
                label: router.payButton
                handler: () => router.pay()
            }
            RouterText {
                visible: router.step === RouterController.Done
                text: "Если VPN на роутере перестанет работать, интернет пойдёт напрямую."
            }
        }
    }
}
