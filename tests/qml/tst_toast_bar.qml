import QtQuick
import QtTest
import Korvalink

Item {
    width: 400; height: 400
    ToastBar { id: bar }

    TestCase {
        name: "Toast"
        when: windowShown
        function test_secondToastReplacesTheFirst() {
            Kl.toast("Первое")
            Kl.toast("Второе")
            compare(bar.message, "Второе")
        }
    }
}
