import QtQuick
import QtTest
import Korvalink

// A screen with one control ("Начать" on the first screen): Tab finds no other stop, but the
// keyboard is in use, so the ring shows.
Item {
    width: 400
    height: 300

    KlButton {
        id: start
        width: 200
        label: "Начать"
        handler: () => {}
    }

    TestCase {
        name: "LoneControl"
        when: windowShown

        function test_tabOnTheOnlyStopShowsTheRing() {
            start.pressable.forceActiveFocus() // as the screen does when it opens
            verify(!start.pressable.visualFocus, "the program put the focus there")
            keyClick(Qt.Key_Tab)
            verify(start.pressable.activeFocus)
            verify(start.pressable.visualFocus)
        }
    }
}
