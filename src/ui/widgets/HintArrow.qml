import QtQuick
import Korvalink

// A bobbing "press here" hint over the connect orb, paced by the shared emoji clock.
Column {
    id: root
    property string label
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.focusable: false // read, never a stop for the keyboard
    Accessible.name: label

    FrameClockItem {
        id: clock
        fps: 0
        active: !Kl.calm && root.visible
    }
    readonly property real phase: {
        const m = (clock.value / 1.1) % 2
        return m >= 1 ? 2 - m : m
    }
    transform: Translate { y: Kl.calm ? 0 : root.easeInOut(root.phase) * 10 }
    function easeInOut(t) { return t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2 }

    KlText {
        text: root.label
        color: Kl.hintBlue
        size: 17
        font.bold: true
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.ignored: true
    }
    KlEmoji {
        name: "down"
        size: 52
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.ignored: true
    }
}
