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
    }
}
