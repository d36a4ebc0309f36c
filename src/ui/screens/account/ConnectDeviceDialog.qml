pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// Approving another device: its six-digit code typed into the cells, or the code of a
// television heard nearby put there for the user to check. Six typed digits answer at once;
// "Подключить" answers with what is there.
KlDialog {
    id: root
    property var answer: null

    function ask(answer) {
        root.answer = answer
        cells.text = ""
        offered = ""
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

    // The television heard nearby fills the cells, never answers: a neighbour's is heard as
    // well, so the user compares the digits with the screen and presses "Подключить".
    property string offered: ""
    NearbyCodes {
        id: nearby
        state: AppScope.state
        active: root.opened
        onCodeChanged: {
            if (code !== "" && (cells.text === "" || cells.text === root.offered)) {
                cells.text = code
                root.offered = code
            }
        }
    }
    KlText {
        width: parent.width
        text: root.offered !== "" && cells.text === root.offered
              ? "Это код телевизора рядом. Сверьте его с экраном и нажмите «Подключить»"
              : "Введите код с экрана телевизора или компьютера"
        color: Kl.dim
        size: 13
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    CodeCells {
        id: cells
        width: parent.width
        autofocus: false
        accessibleName: "Код с экрана устройства"
        previousItem: actions.confirmButton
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
        nextItem: cells
        onCancelled: root.finish(null)
        onConfirmed: root.finish(cells.text)
    }
}
