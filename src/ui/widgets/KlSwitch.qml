import QtQuick
import Korvalink

// An on/off switch; `toggled(on)` asks for the new value, `on` shows the value held elsewhere.
Pressable {
    id: root
    property bool on: false
    signal toggled(bool on)
    // Grows with the text beside it.
    readonly property real unit: Kl.textScale
    radius: height / 2
    circle: false
    implicitWidth: 52 * unit
    implicitHeight: 32 * unit
    handler: () => root.toggled(!root.on)
    Accessible.checkable: true
    Accessible.checked: on

    Rectangle {
        width: 52 * root.unit
        height: 32 * root.unit
        radius: height / 2
        color: root.on ? Kl.accent : Kl.hairline
        Behavior on color { ColorAnimation { duration: 200 } }
        Rectangle {
            width: 26 * root.unit
            height: width
            radius: width / 2
            y: 3 * root.unit
            x: (root.on ? 23 : 3) * root.unit
            color: "white"
            Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        }
    }
}
