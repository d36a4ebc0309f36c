import QtQuick
import Korvalink

// A modal question over the whole window: a title, a text, "Отмена" and one action. The
// keyboard stays inside while it is open and goes back to where it was.
FocusScope {
    id: root
    property bool opened: false
    property string title
    property string text
    property string action
    property bool danger: false
    property var answer: null
    property Item returnFocus: null

    function ask(title, text, action, danger, answer) {
        root.title = title
        root.text = text
        root.action = action
        root.danger = danger
        root.answer = answer
        returnFocus = Window.activeFocusItem
        opened = true
        cancelButton.forceActiveFocus(Qt.TabFocusReason)
    }
    function finish(yes) {
        if (!opened)
            return
        opened = false
        const reply = answer
        answer = null
        const back = returnFocus
        Qt.callLater(() => { if (back && back.visible) back.forceActiveFocus() })
        if (reply)
            reply(yes)
    }

    visible: opacity > 0
    opacity: opened ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Keys.onEscapePressed: finish(false)
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        color: "#B3000000"
        MouseArea { anchors.fill: parent; onClicked: root.finish(false) }
    }
    Rectangle {
        id: panel
        width: Math.min(420, root.width - 40)
        height: column.implicitHeight + 48
        anchors.centerIn: parent
        radius: 24
        color: "#0A0E22"
        border.width: 1
        border.color: "#29FFFFFF"
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            x: 24
            y: 24
            width: panel.width - 48
            spacing: 10
            Text {
                width: parent.width
                text: root.title
                color: Kl.text
                font.family: Kl.bodyFont
                font.bold: true
                font.pixelSize: 17
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: root.text
                color: Kl.dim
                font.family: Kl.bodyFont
                font.pixelSize: 15
                lineHeight: 1.2
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Gap { size: 6 }
            Row {
                width: parent.width
                spacing: 10
                KlButton {
                    id: cancelButton
                    width: (parent.width - 10) / 2
                    kind: "ghost"
                    label: "Отмена"
                    handler: () => root.finish(false)
                    KeyNavigation.tab: actionButton
                    KeyNavigation.backtab: actionButton
                }
                KlButton {
                    id: actionButton
                    width: (parent.width - 10) / 2
                    kind: root.danger ? "danger" : "primary"
                    label: root.action
                    handler: () => root.finish(true)
                    KeyNavigation.tab: cancelButton
                    KeyNavigation.backtab: cancelButton
                }
            }
        }
    }
}
