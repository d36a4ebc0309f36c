import QtQuick
import QtQuick.Window
import Korvalink

Window {
    id: window
    width: 420
    height: 800
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    title: "Korvalink"
    color: "#04050D"

    readonly property AppState appState: AppScope.state
    readonly property string phase: !appState || !appState.ready ? "splash"
        : !appState.onboarded ? "onb"
        : !appState.loggedIn ? "login" : "shell"

    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 20
        text: window.phase
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
