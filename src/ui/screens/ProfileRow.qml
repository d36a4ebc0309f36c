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
            name: root.icon
            size: 22
            color: root.color === Kl.text ? Kl.hintBlue : root.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            width: line.width - 36 - trailingHolder.width - (root.hasHandler ? 34 : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            KlText {
                width: parent.width
                text: root.title
                color: root.color
                font.family: Kl.bodyFont
                font.bold: true
                font.pixelSize: 17 * Kl.textScale
                wrapMode: Text.WordWrap
            }
            KlText {
                width: parent.width
                visible: root.sub !== ""
                text: root.sub
                color: Kl.dim
                font.family: Kl.bodyFont
                font.pixelSize: 13 * Kl.textScale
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
            visible: root.hasHandler
            name: "forward"
            size: 20
            color: Kl.dim
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
