pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// One message of the support conversation: the user's at the right in the brand gradient, the
// assistant's at the left; a reply's link boxes and operator buttons under its text.
Item {
    id: root
    required property string text
    required property bool fromUser
    required property var items
    // The widest a bubble gets; the tab gives 78 % of the window, not of the list.
    property real maxWidth: 520
    signal copyRequested(string link)
    signal humanRequested(string url)

    width: parent ? parent.width : 0
    height: bubble.height

    Item {
        id: bubble
        readonly property real room: Math.min(root.maxWidth, root.width)
        width: Math.min(room, Math.max(body.implicitWidth, 60) + 28)
        height: body.implicitHeight + 24
        x: root.fromUser ? root.width - width : 0
        // The user's lower right corner is the sharper one, the others' upper left.
        BrandFill {
            anchors.fill: parent
            cornerRadius: 18
            bottomRightRadius: root.fromUser ? 6 : 18
            topLeftRadius: root.fromUser ? 18 : 6
            from: root.fromUser ? Kl.accent : "#0DFFFFFF"
            to: root.fromUser ? Kl.accentEnd : "#0DFFFFFF"
            strokeColor: root.fromUser ? "transparent" : "#1AFFFFFF"
        }

        Column {
            id: body
            x: 14
            y: 12
            width: bubble.room - 28
            spacing: 10
            TextEdit {
                textFormat: TextEdit.PlainText
                width: Math.min(parent.width, implicitWidth)
                text: root.text
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: root.fromUser ? "white" : Kl.text
                selectionColor: "#554F7CFF"
                font.family: Kl.bodyFont
                font.pixelSize: 15 * Kl.textScale
                Accessible.role: Accessible.StaticText
                Accessible.name: (root.fromUser ? "Вы: " : "Поддержка: ") + text
            }
            Repeater {
                model: root.items
                delegate: Item {
                    id: attachment
                    required property var modelData
                    width: body.width
                    height: modelData.kind === "link" ? linkBox.height : modelData.kind === "human" ? humanButton.height : 0
                    Glass {
                        id: linkBox
                        visible: attachment.modelData.kind === "link"
                        width: parent.width
                        height: linkText.implicitHeight + 24
                        padding: 0
                        radius: 12
                        fill: "#59000000" // dark, as a well in the bubble
                        handler: () => root.copyRequested(attachment.modelData.link)
                        Accessible.name: "Скопировать ссылку " + (attachment.modelData.link || "")
                        KlText {
                            id: linkText
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 24
                            text: attachment.modelData.link || ""
                            color: Kl.hintBlue
                            font.family: Kl.monoFont
                            size: 13
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    KlButton {
                        id: humanButton
                        visible: attachment.modelData.kind === "human"
                        width: parent.width
                        kind: "telegram"
                        buttonHeight: 44
                        label: "Написать в поддержку"
                        handler: () => root.humanRequested(attachment.modelData.url)
                    }
                }
            }
        }
    }
}
