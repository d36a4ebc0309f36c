import QtQuick
import QtQuick.Templates as T
import Korvalink

// The house slider: a 6-pixel track, the accent part up to a white thumb.
T.Slider {
    id: root
    implicitWidth: 200
    implicitHeight: 32
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Slider

    background: Rectangle {
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.availableWidth
        height: 6
        radius: 3
        color: "#17FFFFFF"
        Rectangle {
            width: root.visualPosition * parent.width
            height: parent.height
            radius: 3
            color: Kl.accent
        }
    }
    handle: Rectangle {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + (root.availableHeight - height) / 2
        width: 22
        height: 22
        radius: 11
        color: "white"
        border.width: root.visualFocus ? 2.5 : 0
        border.color: Kl.focusRing
    }
}
