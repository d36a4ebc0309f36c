import QtQuick
import QtTest
import Korvalink

// Every field and control of a sign-in page is a stop of the Tab order, forward and back.
Item {
    id: scene
    width: 420
    height: 800

    readonly property LoginController controller: LoginController {}
    Component { id: linkPage; LoginLink { width: 380 } }
    Component { id: phonePage; LoginPhone { width: 380 } }
    Component { id: codePage; LoginCode { width: 380 } }

    TestCase {
        name: "LoginKeyboard"
        when: windowShown

        // The accessible names met by pressing `key` until the focus comes round again.
        function stops(page, key) {
            const seen = []
            for (let i = 0; i < 12; ++i) {
                keyClick(key)
                const item = scene.Window.activeFocusItem
                const name = item ? item.Accessible.name : ""
                if (seen.length > 0 && name === seen[0])
                    break
                seen.push(name)
            }
            return seen.sort()
        }

        function test_everyStopBothWays_data() {
            return [
                { tag: "link", page: linkPage, names: ["Вставить ссылку", "Войти", "Личная ссылка", "Назад"] },
                { tag: "phone", page: phonePage, names: ["Назад", "Номер телефона", "Получить код"] },
                { tag: "code", page: codePage, names: ["Другой номер", "Код из сообщения", "Войти"] },
            ]
        }
        function test_everyStopBothWays(data) {
            const page = createTemporaryObject(data.page, scene, { login: scene.controller, screen: null })
            page.forceActiveFocus()
            for (const key of [Qt.Key_Tab, Qt.Key_Backtab])
                compare(stops(page, key), data.names.slice().sort(), key === Qt.Key_Tab ? "Tab" : "Shift+Tab")
        }
    }
}
