import QtQuick
import QtTest
import Korvalink

// The approval dialog answers with six digits at once, or with what "Подключить" finds; the
// keyboard stays inside. A device row asks to unbind only when swiped far enough.
Item {
    id: scene
    width: 420
    height: 700
    property var answers: []

    ConnectDeviceDialog {
        id: dialog
        anchors.fill: parent
    }
    DeviceRow {
        id: row
        y: 600
        width: 400
        key: "id:1"
        label: "Samsung TV"
        icon: "tv"
    }
    SignalSpy { id: asked; target: row; signalName: "unbindAsked" }
    ListModel {
        id: bound
        ListElement { key: "id:1"; label: "MacBook Air"; icon: "laptop" }
        ListElement { key: "id:2"; label: "iPhone 15"; icon: "phone" }
    }
    DeviceList {
        id: list
        x: 420
        width: 400
        model: bound
    }

    TestCase {
        name: "Devices"
        when: windowShown

        function init() { scene.answers = []; asked.clear() }
        function ask() {
            dialog.ask(code => scene.answers.push(code))
            verify(dialog.opened)
        }
        function within(item) {
            for (let i = item; i; i = i.parent)
                if (i === dialog)
                    return true
            return false
        }

        function test_sixDigitsAnswerAtOnce() {
            ask()
            for (const digit of "04291")
                keyClick(digit)
            compare(scene.answers, [])
            keyClick("7")
            compare(scene.answers, ["042917"])
            verify(!dialog.opened)
        }

        function test_connectAnswersWithWhatWasTypedAndTabStaysInside() {
            ask()
            for (const digit of "1234")
                keyClick(digit)
            for (let i = 0; i < 6; ++i) { // twice round: cells, "Отмена", "Подключить"
                keyClick(Qt.Key_Tab)
                verify(within(scene.Window.activeFocusItem), "Tab " + i + " left the dialog")
            }
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            compare(scene.Window.activeFocusItem.Accessible.name, "Подключить")
            keyClick(Qt.Key_Return)
            compare(scene.answers, ["1234"])
        }

        function test_escapeGivesNoAnswerAndANewAskStartsEmpty() {
            ask()
            keyClick("5")
            keyClick(Qt.Key_Escape)
            compare(scene.answers, [null])
            ask()
            for (const digit of "123456")
                keyClick(digit)
            compare(scene.answers, [null, "123456"])
        }

        function test_aShortSwipeSlidesBackAndALongOneAsks() {
            const card = row.children[1]
            mouseDrag(row, 200, 30, -80, 0)
            compare(asked.count, 0)
            tryCompare(card, "x", 0)
            mouseDrag(row, 200, 30, -190, 0)
            compare(asked.count, 1)
            tryVerify(() => card.x <= -row.width + 1)
            row.settle() // "Отмена", or a failed unbind
            tryCompare(card, "x", 0)
        }

        function test_aRowThatLeavesSlidesOutFirst() {
            const leaving = list.itemAtIndex(0) as DeviceRow
            const card = leaving.children[1]
            bound.remove(0)
            tryVerify(() => card.x <= -leaving.width + 1) // kept until it slid out
            tryCompare(list, "count", 1)
            tryVerify(() => list.itemAtIndex(0) && (list.itemAtIndex(0) as DeviceRow).label === "iPhone 15")
        }
    }
}
