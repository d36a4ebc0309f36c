import QtQuick
import Korvalink

// Splash while starting, onboarding once, then sign-in or the tabs; screens cross-fade in
// 600 ms while the incoming one grows from 98 %.
Item {
    id: root
    readonly property AppState appState: AppScope.state
    readonly property string phase: !appState || !appState.ready ? "splash"
        : !appState.onboarded ? "onb"
        : appState.session.loggedIn ? "shell" : "login"

    // One holder per screen; it stays loaded while it fades out.
    component ScreenHolder: Loader {
        required property string screen
        required property string shownPhase
        readonly property bool current: shownPhase === screen
        anchors.fill: parent
        active: current || opacity > 0
        visible: opacity > 0
        enabled: current // a screen fading out takes no keys, focus or taps
        opacity: current ? 1 : 0
        scale: current ? 1 : 0.98
        z: current ? 1 : 0
        focus: current
        Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        Behavior on scale { NumberAnimation { duration: 600; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
    }

    ScreenHolder { screen: "splash"; shownPhase: root.phase; source: "../start/SplashScreen.qml" }
    ScreenHolder { screen: "onb"; shownPhase: root.phase; source: "../start/OnboardingScreen.qml" }
    ScreenHolder { screen: "login"; shownPhase: root.phase; source: "../login/LoginScreen.qml" }
    ScreenHolder { screen: "shell"; shownPhase: root.phase; source: "Shell.qml" }
}
