import QtQuick
import QtTest
import Korvalink

Item {
    width: 400; height: 400
    ToastBar { id: bar }
    Item { id: current }
    Item { id: leaving; enabled: false } // a screen fading out

    TestCase {
        name: "Toast"
        when: windowShown
        function test_secondToastReplacesTheFirst() {
            Kl.toast("Первое")
            Kl.toast("Второе")
            compare(bar.message, "Второе")
        }
        function test_onlyTheCurrentScreenToasts() {
            Kl.toastFrom(current, "С текущего экрана")
            compare(bar.message, "С текущего экрана")
            Kl.toastFrom(leaving, "Сессия завершена. Войдите снова")
            compare(bar.message, "С текущего экрана")
        }
        function test_itFloatsOverTheScreensAreaOrNearTheEdge() {
            const shown = findChild(bar, "toastBar")
            Kl.toast("Скопировано")
            compare(shown.y + shown.height, 400 - 24)
            compare(shown.x + shown.width / 2, 200)
            Kl.toastArea = Qt.rect(116, 0, 200, 300) // a content column above a bottom bar
            compare(shown.y + shown.height, 300)
            compare(shown.x + shown.width / 2, 216)
            Kl.toastArea = Qt.rect(0, 0, 0, 0)
        }
    }
}
