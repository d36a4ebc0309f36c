import QtQuick
import QtTest
import Korvalink

// A tab is built the first time it shows and kept while the others show: coming back finds
// the same tab, with whatever the user left in it.
Item {
    id: scene
    width: 420
    height: 800

    Shell {
        id: shell
        anchors.fill: parent
    }

    TestCase {
        name: "KeptTabs"
        when: windowShown

        function test_everyTabSurvivesVisitsToTheOthers() {
            const controller = findChild(shell, "shellController")
            const names = { [AppState.Home]: "homeTab", [AppState.Subscription]: "subscriptionTab",
                            [AppState.Support]: "supportTab", [AppState.Profile]: "profileTab" }
            const order = [AppState.Home, AppState.Subscription, AppState.Support, AppState.Profile]
            verify(findChild(shell, "homeTab"))
            verify(!findChild(shell, "profileTab"), "a tab is not built before it is shown")
            const built = {}
            for (const tab of order) {
                controller.currentTab = tab
                const item = findChild(shell, names[tab])
                verify(item, names[tab] + " was not built")
                item.z = 7 + tab // stands for what a user leaves in a tab
                built[tab] = item
            }
            for (const tab of order.concat(order)) {
                controller.currentTab = tab
                const item = findChild(shell, names[tab])
                verify(item === built[tab], names[tab] + " was built again")
                compare(item.z, 7 + tab)
                verify(item.visible)
            }
        }
    }
}
