import QtQuick
import Korvalink

// The phone number for a sign-in code.
LoginPage {
    id: page
    LoginTitle { text: "Вход по номеру" }
    Gap { size: 8 }
    LoginNote { text: "Пришлём код в Telegram или по SMS." }
    Gap { size: 20 }
    KlField {
        id: phoneField
        width: parent.width
        hint: "+7 999 123-45-67"
        accessibleName: "Номер телефона"
        text: page.login.phoneInput
        inputMethodHints: Qt.ImhDialableCharactersOnly
        focus: true
        Component.onCompleted: input.forceActiveFocus()
        Connections { target: phoneField.input; function onTextEdited() { page.login.phoneInput = phoneField.text } }
        onSubmitted: page.login.requestCode()
    }
    Gap { size: 14 }
    KlButton { width: parent.width; label: "Получить код"; loading: page.login.busy; handler: () => page.login.requestCode() }
    Gap { size: 10 }
    LoginBack { login: page.login }
}
