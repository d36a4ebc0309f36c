pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The assistant is typing: three dots hopping one after another, each in its third of 1.1 s.
Rectangle {
    id: root
    width: 76
    height: 40
    radius: 18
    color: "#0DFFFFFF"
    border.width: 1
    border.color: "#1AFFFFFF"
    Accessible.role: Accessible.StaticText
    Accessible.name: "Поддержка печатает…"

    FrameClockItem {
        id: clock
        fps: 0
        active: !Kl.calm && root.visible
    }
    function lift(i) {
        const t = (clock.value / 1.1) % 1
        const p = Math.min(1, Math.max(0, ((3 * t - i) % 3 + 3) % 3))
        const f = p < 0.5 ? 2 * p : 2 - 2 * p
        return f < 0.5 ? 2 * f * f : 1 - Math.pow(-2 * f + 2, 2) / 2
    }
    Row {
        anchors.centerIn: parent
        spacing: 5
        Repeater {
            model: 3
            delegate: Rectangle {
                id: dot
                required property int index
                width: 7
                height: 7
                radius: 3.5
                color: Kl.dim
                transform: Translate { y: -4 * root.lift(dot.index) }
            }
        }
    }
}
