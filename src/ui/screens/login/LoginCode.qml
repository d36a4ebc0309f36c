import QtQuick
import Korvalink

// The six digits of the sign-in code.
LoginPage {
    id: page
    LoginTitle { text: "Введите код" }
    Gap { size: 8 }
    LoginNote { text: page.login.codeSentHint }
    Gap { size: 20 }
    CodeCells {
        width: parent.width
        text: page.login.codeInput
        focus: true
        onEdited: digits => page.login.codeInput = digits
        onCompleted: page.login.verify()
    }
    Gap { size: 14 }
    // The cells own the focus while this screen shows: a click here must not take it.
    KlButton { width: parent.width; label: "Войти"; loading: page.login.busy; handler: () => page.login.verify()
        pressable.focusPolicy: Qt.TabFocus }
    Gap { size: 10 }
    KlButton { width: parent.width; kind: "ghost"; label: "Другой номер"; handler: () => page.login.mode = LoginController.Phone }
}
