import QtQuick
import QtTest
import Korvalink

// The server chooser is modal for the keyboard: focus stays inside, Escape closes it, and
// focus goes back to the control that opened it.
Item {
    id: scene
    width: 420
    height: 800

    Shell {
        id: shell
        anchors.fill: parent
    }

    TestCase {
        name: "ModalChooser"
        when: windowShown

        function within(item, ancestor) {
            for (let i = item; i; i = i.parent)
                if (i === ancestor)
                    return true
            return false
        }

        function test_focusStaysInsideAndReturns() {
            const chip = findChild(shell, "countryChip")
            const orb = findChild(shell, "orb")
            verify(chip && orb)
            tryVerify(() => chip.visible && chip.width > 0)
            orb.forceActiveFocus()
            chip.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const servers = findChild(shell, "servers")
            tryVerify(() => servers && servers.opened)
            verify(within(scene.Window.activeFocusItem, servers), "focus opens inside the chooser")
            verify(scene.Window.activeFocusItem.visualFocus, "opened from the keyboard: the ring shows")
            for (let i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab)
                verify(within(scene.Window.activeFocusItem, servers), "Tab " + i + " left the chooser")
            }
            for (let i = 0; i < 3; ++i) {
                keyClick(Qt.Key_Backtab)
                verify(within(scene.Window.activeFocusItem, servers), "Backtab " + i + " left the chooser")
            }
            verify(!orb.enabled, "the orb behind the chooser is inert")
            keyClick(Qt.Key_Escape)
            verify(!servers.opened)
            tryVerify(() => chip.activeFocus, 1000, "focus went back to the chip")
            verify(orb.enabled)
        }

        function test_aClickOpensWithoutTheFocusRing() {
            const chip = findChild(shell, "countryChip")
            tryVerify(() => chip.visible && chip.width > 0)
            mouseClick(chip)
            const servers = findChild(shell, "servers")
            tryVerify(() => servers && servers.opened)
            verify(within(scene.Window.activeFocusItem, servers))
            verify(!scene.Window.activeFocusItem.visualFocus, "a click shows no keyboard ring")
            keyClick(Qt.Key_Tab)
            verify(scene.Window.activeFocusItem.visualFocus, "the keys bring the ring back")
            keyClick(Qt.Key_Escape)
            verify(!servers.opened)
            tryVerify(() => !servers.visible)
        }
    }
}
