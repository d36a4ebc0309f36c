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

    readonly property var screens: ({ splash: splash, onb: onboarding, login: login, shell: shell })
    Component { id: splash; SplashScreen {} }
    Component { id: onboarding; OnboardingScreen {} }
    Component { id: login; LoginScreen {} }
    Component { id: shell; Shell {} }

    Repeater {
        model: ["splash", "onb", "login", "shell"]
        delegate: Loader {
            required property string modelData
            readonly property bool current: root.phase === modelData
            anchors.fill: parent
            active: current || opacity > 0
            visible: opacity > 0
            enabled: current // a screen fading out takes no keys, focus or taps
            opacity: current ? 1 : 0
            scale: current ? 1 : 0.98
            z: current ? 1 : 0
            focus: current
            sourceComponent: root.screens[modelData]
            Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
            Behavior on scale { NumberAnimation { duration: 600; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        }
    }
}
