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
        size: 12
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
                width: 4 * Kl.textScale
                height: (4 * (index + 1) + 6) * Kl.textScale
                radius: width / 2
                y: 18 * Kl.textScale - height
                color: index + 1 <= root.bars ? root.speed.color : Kl.hairline
            }
        }
    }
}
