import QtQuick
import Korvalink

// One row of the profile tab: an icon, the title, an optional line under it, and a chevron
// when it has an action.
Glass {
    id: root
    property string icon
    property string title
    property string sub
    property color color: Kl.text
    property alias trailing: trailingHolder.data
    width: parent ? parent.width : 0
    height: line.implicitHeight + 32
    padding: 0
    tabStop: hasHandler
    Accessible.name: sub === "" ? title : title + ". " + sub

    Row {
        id: line
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 32
        spacing: 14
        KlIcon {
            id: leading
            name: root.icon
            size: 22 * Kl.textScale
            color: root.color === Kl.text ? Kl.hintBlue : root.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            // Every other item of the row and the spacing before it; the trailing holder is
            // spaced even when empty.
            width: line.width - leading.width - trailingHolder.width - 2 * line.spacing
                   - (root.hasHandler ? chevron.width + line.spacing : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            KlText {
                width: parent.width
                text: root.title
                color: root.color
                font.bold: true
                size: 17
                wrapMode: Text.WordWrap
            }
            KlText {
                width: parent.width
                visible: root.sub !== ""
                text: root.sub
                color: Kl.dim
                size: 13
                wrapMode: Text.WordWrap
            }
        }
        Item {
            id: trailingHolder
            width: childrenRect.width
            height: childrenRect.height
            anchors.verticalCenter: parent.verticalCenter
        }
        KlIcon {
            id: chevron
            visible: root.hasHandler
            name: "forward"
            size: 20 * Kl.textScale
            color: Kl.dim
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
