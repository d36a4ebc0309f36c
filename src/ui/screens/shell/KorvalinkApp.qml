import QtQuick
import QtQuick.Window
import Korvalink

// The one window. Every pointer and key event reaches the activity tracker through the host's
// event filter and then its target; the root picks the screen.
Window {
    id: window
    width: 420
    height: 800
    minimumWidth: 360
    minimumHeight: 560
    visible: false // shown by the entry once the shell is wired
    title: "Korvalink"
    color: Kl.background

    Root {
        anchors.fill: parent
    }
    ToastBar {}
}
