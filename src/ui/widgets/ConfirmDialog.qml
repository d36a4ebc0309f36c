import QtQuick
import Korvalink

// A question with "Отмена" and one action; the answer goes to the asker's callback.
KlDialog {
    id: root
    property string text
    property string action
    property bool danger: false
    property var answer: null
    readonly property KlButton cancelButton: actions.cancelButton

    function ask(title, text, action, danger, answer) {
        root.title = title
        root.text = text
        root.action = action
        root.danger = danger
        root.answer = answer
        show(cancelButton)
    }
    function finish(yes) {
        if (!opened)
            return
        hide()
        const reply = answer
        answer = null
        if (reply)
            reply(yes)
    }
    onDismissed: finish(false)

    KlText {
        width: parent.width
        text: root.text
        color: Kl.dim
        size: 15
        lineHeight: 1.2
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Gap { size: 6 }
    DialogActions {
        id: actions
        width: parent.width
        action: root.action
        danger: root.danger
        onCancelled: root.finish(false)
        onConfirmed: root.finish(true)
    }
}
