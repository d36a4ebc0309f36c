import QtQuick
import QtQuick.Window
import Korvalink

// The VPN tab: subscription pill, the orb with its caption, the country, and the remedy
// after a failed connect. A view of the application state only.
FocusScope {
    id: root
    readonly property AppState appState: AppScope.state
    readonly property bool tv: width >= Kl.tvFrom || (Window.window && Window.window.width >= Kl.tvFrom)
    readonly property int status: appState ? appState.connection.status : ConnectionState.Off
    readonly property real orbSize: tv ? 440 : (Window.height >= 700 ? 210 : 170)
    readonly property var remedies: ({
        [ConnectionState.Retry]: { emoji: "sync", label: "Попробовать ещё", icon: "refresh", run: () => appState.requestConnect() },
        [ConnectionState.Renew]: { emoji: "hourglass", label: "Продлить подписку", icon: "premium", run: () => appState.openTab(AppState.Subscription) },
        [ConnectionState.Country]: { emoji: "globe", label: "Выбрать другую страну", icon: "globe", run: () => root.showServers(remedyButton) }
    })
    readonly property var remedy: remedies[appState ? appState.connection.fix : ConnectionState.Retry]

    // The shell shows the chooser over everything, the tab bar included.
    // `from` is the control the chooser hands the keyboard back to; the chip when not given.
    signal serversRequested(bool dialog, Item from)
    function showServers(from) { serversRequested(tv, from ? from : chip) }

    Row {
        id: header
        x: root.tv ? 32 : 20
        y: 12
        width: root.width - 2 * x
        height: 44
        LogoMark { size: 40; anchors.verticalCenter: parent.verticalCenter }
        Item { width: header.width - 40 - pillPress.width; height: 1 }
        Pressable {
            id: pillPress
            anchors.verticalCenter: parent.verticalCenter
            pressedScale: 0.97
            radius: height / 2
            handler: () => root.appState.openTab(AppState.Subscription)
            text: pill.text
            Accessible.name: pill.text
            StatusPill {
                id: pill
                Accessible.ignored: true // the button around it says the same
                readonly property bool active: root.appState && root.appState.session.subActive
                readonly property int days: root.appState ? root.appState.session.daysLeft : 0
                // Signed in but the profile never arrived: the service is out of reach, and
                // nothing is known about the subscription.
                readonly property bool unknown: root.appState && !root.appState.session.hasProfile
                text: unknown ? "Нет связи с сервером" : active ? KlRules.daysText(days) : "Нет подписки"
                tone: unknown ? Kl.dim : !active ? Kl.red : KlRules.renewalSoon(days) ? Kl.amber : Kl.green
            }
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: header.y + header.height
        contentHeight: Math.max(height, body.implicitHeight * body.scale + (root.tv ? 24 : 120))
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: !root.tv && contentHeight > height

        Column {
            id: body
            width: root.tv ? 760 : scroller.width - 40
            x: (scroller.width - width) / 2
            y: root.tv ? Math.max(0, (scroller.height - 24 - implicitHeight * scale) / 2) : 0
            transformOrigin: Item.Top
            scale: root.tv ? Math.min(1, (scroller.height - 24) / Math.max(1, implicitHeight)) : 1
            spacing: 0

            Item {
                id: hint
                readonly property bool shown: root.appState && !root.appState.hintSeen && root.status === ConnectionState.Off
                width: parent.width
                height: shown ? arrow.implicitHeight + 12 : 0
                clip: true
                Behavior on height { NumberAnimation { duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
                HintArrow {
                    id: arrow
                    y: 12
                    label: "Нажмите сюда"
                    visible: hint.height > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }
            Item { width: 1; height: 12 }
            ConnectOrb {
                id: orb
                objectName: "orb"
                size: root.orbSize
                renderScale: body.scale
                status: root.status
                handler: () => root.appState.requestToggle()
                anchors.horizontalCenter: parent.horizontalCenter
                focus: true
            }
            OrbCaption {
                width: parent.width
                status: root.status
                errorText: root.appState ? root.appState.connection.connectError : ""
                noReply: root.appState ? root.appState.connection.stalled : false
                large: root.tv
                connectingText: "Mac попросит пароль — это нормально"
                offText: "Нажмите, чтобы включить VPN"
                reconnecting: root.appState ? root.appState.connection.reconnecting : false
                reason: root.appState && root.appState.connection.reconnectReason !== "" ? root.appState.connection.reconnectReason
                    : "Применяем новые настройки — на секунду без защиты"
            }
            Item { width: 1; height: root.tv ? 8 : 14 }
            Reveal {
                delay: 120
                width: parent.width
                height: chip.implicitHeight
                CountryChip {
                    id: chip
                    objectName: "countryChip"
                    anchors.horizontalCenter: parent.horizontalCenter
                    automatic: !root.appState || root.appState.connection.automatic
                    name: root.appState ? root.appState.connection.serverName : ""
                    large: root.tv
                    handler: () => root.showServers(chip)
                }
            }
            Item {
                id: remedyBlock
                readonly property bool shown: root.status === ConnectionState.Error
                width: parent.width
                height: shown ? remedyColumn.implicitHeight : 0
                // Nothing follows the block, so it is never clipped: clipping cut the button's
                // glow to a hard rectangle while the block grew or collapsed.
                opacity: shown ? 1 : 0
                Behavior on height { NumberAnimation { duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
                Behavior on opacity { NumberAnimation { duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
                Column {
                    id: remedyColumn
                    width: parent.width
                    visible: remedyBlock.opacity > 0
                    spacing: 0
                    KlEmoji {
                        name: root.remedy.emoji
                        size: root.tv ? 96 : 72
                        anchors.horizontalCenter: parent.horizontalCenter
                        Accessible.ignored: true
                    }
                    Item { width: 1; height: 8 }
                    KlButton {
                        id: remedyButton
                        width: Math.min(parent.width, 420)
                        anchors.horizontalCenter: parent.horizontalCenter
                        label: root.remedy.label
                        icon: root.remedy.icon
                        buttonHeight: root.tv ? 72 : 52
                        labelSize: root.tv ? 22 : 16
                        scaled: false
                        handler: remedyBlock.shown ? root.remedy.run : null
                    }
                    Item { width: 1; height: 4 }
                    Pressable {
                        anchors.horizontalCenter: parent.horizontalCenter
                        radius: 8
                        text: supportLink.text
                        handler: () => root.appState.openSupport("Не получается подключиться. " + root.appState.connection.connectError)
                        KlText {
                            id: supportLink
                            text: "Не получается? Написать в поддержку"
                            color: Kl.dim
                            size: 15
                        }
                    }
                }
            }
        }
    }
}
