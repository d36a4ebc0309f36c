pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The sign-in emblem: a faint violet halo, the pulsing logo and four emoji on discs running
// around an ellipse once every 28 s; nearer (lower) satellites are larger and brighter.
Item {
    id: root
    width: 260
    height: 220
    Accessible.ignored: true
    FrameClockItem { id: clock; fps: 15; active: !Kl.calm && root.visible }
    // Share of the revolution done; 0 while motion is to be reduced.
    property real phase: Kl.calm ? 0 : (clock.value / 28) % 1

    KlGlow {
        anchors.centerIn: parent
        width: 360
        height: 360
        shapeWidth: 150
        shapeHeight: 150
        radius: 75
        color: Kl.accentEnd
        alpha: 0.5
        blur: 90
        spread: -10
        offsetY: 0
    }
    LogoMark {
        size: 96
        anchors.centerIn: parent
        scale: 1 + 0.04 * Math.sin(2 * Math.PI * 7 * root.phase)
    }
    Repeater {
        model: ["lock", "globe", "bolt", "shield"]
        delegate: Rectangle {
            id: satellite
            required property string modelData
            required property int index
            readonly property real angle: 2 * Math.PI * (root.phase + index / 4)
            readonly property real nearness: (Math.sin(angle) + 1) / 2
            width: 52
            height: 52
            radius: 26
            color: "#0BFFFFFF"
            border.width: 1
            border.color: Kl.hairline
            x: root.width / 2 + 112 * Math.cos(angle) - 26
            y: root.height / 2 + 64 * Math.sin(angle) - 26
            scale: 0.8 + 0.25 * nearness
            opacity: 0.55 + 0.45 * nearness
            KlEmoji { name: satellite.modelData; size: 30; anchors.centerIn: parent }
        }
    }
}
