import QtQuick
import Korvalink

// An on/off switch; `toggled(on)` asks for the new value, `on` shows the value held elsewhere.
Pressable {
    id: root
    property bool on: false
    signal toggled(bool on)
    radius: height / 2
    circle: false
    implicitWidth: 52
    implicitHeight: 32
    handler: () => root.toggled(!root.on)
    Accessible.checkable: true
    Accessible.checked: on

    Rectangle {
        width: 52
        height: 32
        radius: 16
        color: root.on ? Kl.accent : "#29FFFFFF"
        Behavior on color { ColorAnimation { duration: 200 } }
        Rectangle {
            width: 26
            height: 26
            radius: 13
            y: 3
            x: root.on ? 23 : 3
            color: "white"
            Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        }
    }
}
