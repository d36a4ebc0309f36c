import QtQuick
import QtTest
import Korvalink

// The support message is one field among the others: Tab and Shift+Tab leave it, they never
// type into it.
Item {
    id: scene
    width: 420
    height: 800

    SupportTab {
        id: tab
        anchors.fill: parent
    }
    KlButton { id: before; label: "до"; handler: () => {} }

    TestCase {
        name: "SupportInput"
        when: windowShown

        function test_tabLeavesTheMessageBothWays() {
            const input = findChild(tab, "supportInput")
            verify(input)
            for (const key of [Qt.Key_Tab, Qt.Key_Backtab]) {
                input.forceActiveFocus()
                input.text = "Привет"
                input.cursorPosition = input.text.length
                keyClick(key)
                compare(input.text, "Привет")
                verify(!input.activeFocus, "focus stayed in the field")
            }
        }
    }
}
