pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The speed class of a ping: a label and three bars, as many lit as the class allows.
Row {
    id: root
    // {"bars", "color", "label"}, as the country list gives it; nothing when not measured.
    property var speed: null
    readonly property int bars: speed ? speed.bars : 0
    spacing: 8
    Accessible.ignored: true // the chooser row says it

    KlText {
        text: root.speed ? root.speed.label : ""
        color: Kl.dim
        font.family: Kl.bodyFont
        font.pixelSize: 12 * Kl.textScale
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
    }
    Row {
        spacing: 2
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                width: 4
                height: 4 * (index + 1) + 6
                radius: 2
                y: 18 - height
                color: index + 1 <= root.bars ? root.speed.color : "#29FFFFFF"
            }
        }
    }
}
