import QtQuick
import Korvalink

// The logo on its glowing rounded square.
Item {
    id: root
    property real size: 48
    width: size
    height: size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Korvalink"

    KlGlow {
        anchors.centerIn: parent
        width: root.size * 2.2
        height: root.size * 2.2
        shapeWidth: root.size
        shapeHeight: root.size
        radius: root.size * 0.28
        color: Kl.accent
        alpha: 0.45
        blur: root.size * 0.5
        spread: -root.size * 0.1
        offsetY: 0
    }
    Rectangle {
        anchors.fill: parent
        radius: root.size * 0.28
        border.width: 1
        border.color: Kl.hairline
        gradient: Gradient {
            GradientStop { position: 0; color: "#0C1230" }
            GradientStop { position: 1; color: "#070A1C" }
        }
        KlPicture {
            anchors.centerIn: parent
            width: root.size * 0.72
            height: width
            radius: root.size * 0.16
            source: ":/assets/logo-mark.png"
        }
    }
}
