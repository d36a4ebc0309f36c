pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// Approving another device: its six-digit code typed into the cells, or one press on a
// television found nearby. Six digits answer at once; "Подключить" answers with what is there.
KlDialog {
    id: root
    property var answer: null

    function ask(answer) {
        root.answer = answer
        cells.text = ""
        show(cells)
    }
    // `code` is the text entered, or null for no answer.
    function finish(code) {
        if (!opened)
            return
        hide()
        const reply = answer
        answer = null
        if (reply)
            reply(code)
    }

    title: "Подключить устройство"
    contentWidth: 320
    onDismissed: finish(null)

    NearbyCodes {
        id: nearby
        state: AppScope.state
        active: root.opened
    }
    Repeater {
        id: found
        model: nearby.codes
        delegate: KlButton {
            required property string modelData
            required property int index
            width: parent.width
            kind: "primary"
            icon: "bluetooth"
            buttonHeight: 48
            labelSize: 16
            label: nearby.buttonLabel(modelData)
            handler: () => root.finish(modelData)
            tabNext: index + 1 < found.count ? found.itemAt(index + 1) : cells
            tabPrevious: index > 0 ? found.itemAt(index - 1) : actions.confirmButton
        }
    }
    Text {
        width: parent.width
        text: nearby.codes.length > 0 ? "Сверьте код с экраном — или введите его сами"
                                      : "Введите код с экрана телевизора или компьютера"
        color: Kl.dim
        font.family: Kl.bodyFont
        font.pixelSize: 13
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    CodeCells {
        id: cells
        width: parent.width
        autofocus: false
        accessibleName: "Код с экрана устройства"
        previousItem: found.count > 0 ? found.itemAt(found.count - 1) : actions.confirmButton
        nextItem: actions.cancelButton
        onEdited: digits => cells.text = digits
        onCompleted: root.finish(cells.text)
    }
    Gap { size: 6 }
    DialogActions {
        id: actions
        width: parent.width
        action: "Подключить"
        previousItem: cells
        nextItem: found.count > 0 ? found.itemAt(0) : cells
        onCancelled: root.finish(null)
        onConfirmed: root.finish(cells.text)
    }
}
