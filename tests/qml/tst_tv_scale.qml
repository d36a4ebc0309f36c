import QtQuick
import QtTest
import Korvalink

// At television size every text of every tab is at the television scale: each is a house
// text whose size is its base size times the scale, or one of the few the layout sizes itself.
Item {
    id: scene
    width: 1600
    height: 900

    Shell {
        id: shell
        anchors.fill: parent
    }

    TestCase {
        name: "TelevisionScale"
        when: windowShown

        function texts(item, found) {
            if (!item.visible)
                return found
            if (item.font !== undefined && item.text !== undefined && String(item.text) !== "")
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                texts(item.children[i], found)
            return found
        }

        function test_everyTextOfEveryTabIsScaled() {
            verify(Kl.textScale > 1)
            const controller = findChild(shell, "shellController")
            for (const tab of [AppState.Home, AppState.Subscription, AppState.Support, AppState.Profile]) {
                controller.currentTab = tab
                wait(0)
                const found = texts(shell, [])
                verify(found.length > 3, "tab " + tab)
                for (const text of found) {
                    const where = "tab " + tab + ": \"" + String(text.text).slice(0, 40) + "\" " + text.font.pixelSize + " for " + text.size
                    if (text.size !== undefined) {
                        if (text.scaled)
                            fuzzyCompare(text.font.pixelSize, text.size * Kl.textScale, 0.99, where) // pixel sizes are whole
                    } else {
                        // Editable texts have no house size; they follow the scale by hand.
                        verify(text.font.pixelSize >= 15 * Kl.textScale - 0.99, where + " at " + text.font.pixelSize)
                    }
                }
            }
        }
    }
}
