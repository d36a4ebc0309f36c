import QtQuick
import Korvalink

// The house modal over the whole window: a dimmed backdrop and a panel with a title above
// its content. The keyboard stays inside while it is open and goes back to where it was.
FocusScope {
    id: root
    property bool opened: false
    property string title
    property real contentWidth: 372
    property Item returnFocus: null
    default property alias content: column.data
    // Escape or a tap outside the panel.
    signal dismissed()

    // Opens with the keyboard on `first`; its ring shows only when the keyboard opened the
    // dialog (the control it came from wore the ring).
    function show(first) {
        returnFocus = Window.activeFocusItem
        const byKeyboard = (returnFocus as KlControlItem)?.visualFocus ?? false
        opened = true
        first.forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    function hide() {
        opened = false
        const back = returnFocus
        const reason = (Window.activeFocusItem as KlControlItem)?.visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason
        returnFocus = null
        Qt.callLater(() => { if (back && back.visible) back.forceActiveFocus(reason) })
    }

    visible: opened || opacity > 0 // at once: the keyboard may move on before the first frame
    opacity: opened ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Keys.onEscapePressed: if (opened) dismissed()
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        color: "#B3000000"
        MouseArea { anchors.fill: parent; onClicked: if (root.opened) root.dismissed() }
    }
    Rectangle {
        id: panel
        width: Math.min(root.contentWidth * Kl.textScale + 48, root.width - 40)
        height: column.implicitHeight + 48
        anchors.centerIn: parent
        radius: 24
        color: "#0A0E22"
        border.width: 1
        border.color: Kl.hairline
        clip: true // a primary button's glow stays inside the panel
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            x: 24
            y: 24
            width: panel.width - 48
            spacing: 10
            KlText {
                width: parent.width
                text: root.title
                color: Kl.text
                font.bold: true
                size: 17
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }
}
