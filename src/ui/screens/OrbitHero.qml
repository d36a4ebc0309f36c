pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The sign-in emblem: the logo with four small emoji circling it at 15 fps.
Item {
    id: root
    width: 200
    height: 200
    Accessible.ignored: true
    FrameClockItem { id: clock; fps: 15; active: !Kl.calm && root.visible }

    LogoMark { size: 96; anchors.centerIn: parent }
    Repeater {
        model: ["bolt", "globe", "lock", "shield"]
        delegate: KlEmoji {
            required property string modelData
            required property int index
            readonly property real angle: clock.value * 0.5 + index * Math.PI / 2
            name: modelData
            size: 30
            x: root.width / 2 + Math.cos(angle) * 84 - 15
            y: root.height / 2 + Math.sin(angle) * 84 - 15
        }
    }
}
