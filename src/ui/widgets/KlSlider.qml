import QtQuick
import Korvalink

// The house slider: a 6-pixel track, the accent part up to a white thumb.
KlSliderArea {
    id: root
    // The names a screen reader reads the range by.
    readonly property real minimumValue: from
    readonly property real maximumValue: to
    implicitWidth: 200
    implicitHeight: 32
    handleWidth: 22
    Accessible.role: Accessible.Slider
    Accessible.onIncreaseAction: increase()
    Accessible.onDecreaseAction: decrease()

    Rectangle {
        y: (root.height - height) / 2
        width: root.width
        height: 6
        radius: 3
        color: "#17FFFFFF"
        Rectangle {
            width: root.position * parent.width
            height: parent.height
            radius: 3
            color: Kl.accent
        }
    }
    Rectangle {
        x: root.position * (root.width - width)
        y: (root.height - height) / 2
        width: root.handleWidth
        height: 22
        radius: 11
        color: "white"
        border.width: root.visualFocus ? 2.5 : 0
        border.color: Kl.focusRing
    }
}
