pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Korvalink

// The sign-in screen: one column per mode, cross-fading and rising as the mode changes, with
// the error line at the end. The state and the ways in live in LoginController.
AuroraBackground {
    id: root
    energy: 0
    readonly property AppState appState: AppScope.state
    readonly property bool tvWide: width >= Kl.tvFrom
    readonly property real columnWidth: Math.min(width - 48, tvWide ? 760 : width >= Kl.wideFrom ? 560 : 420)
    readonly property string webHost: appState ? appState.webHost : ""

    LoginController {
        id: login
        state: root.appState
    }
    // A television starts with its code once the screen is up.
    Timer {
        running: root.appState !== null && root.appState.isTelevision
        interval: 0
        onTriggered: login.startDeviceLogin(true)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true

        Column {
            id: column
            width: root.columnWidth
            x: (scroller.width - width) / 2
            y: Math.max(0, (scroller.height - implicitHeight) / 2)
            spacing: 0

            Loader {
                id: body
                width: parent.width
                focus: true
                // One page per mode, by the mode's name.
                readonly property string page: ({
                    [LoginController.Choose]: "LoginChoose.qml", [LoginController.TelegramWait]: "LoginTelegramWait.qml",
                    [LoginController.Phone]: "LoginPhone.qml", [LoginController.Code]: "LoginCode.qml",
                    [LoginController.Tv]: "LoginTv.qml", [LoginController.Link]: "LoginLink.qml"
                })[login.mode]
                function show() { setSource(page, { login: login, screen: root }) }
                onPageChanged: show()
                Component.onCompleted: show()
                onLoaded: { item.opacity = 0; enter.restart() }
                ParallelAnimation {
                    id: enter
                    NumberAnimation { target: body.item; property: "opacity"; from: 0; to: 1; duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve }
                    NumberAnimation { target: body.item; property: "y"; from: body.height * 0.04; to: 0; duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve }
                }
            }
            Item {
                width: parent.width
                height: login.errorMessage === "" ? 0 : errorText.implicitHeight + 14
                clip: true
                Behavior on height { NumberAnimation { duration: 250 } }
                KlText {
                    id: errorText
                    y: 14
                    width: parent.width
                    text: login.errorMessage
                    color: Kl.red
                    size: 13
                    font.weight: Font.Medium
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                    Accessible.ignored: text === "" // announced only when there is something to say
                }
            }
        }
    }
}
