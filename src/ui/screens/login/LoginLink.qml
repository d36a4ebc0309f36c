import QtQuick
import Korvalink

// Sign-in with the personal link, pasted or typed.
LoginPage {
    id: page
    KlIcon { name: "link"; size: 64; color: Kl.hintBlue; anchors.horizontalCenter: parent.horizontalCenter }
    Gap {}
    LoginTitle { text: "Вход по личной ссылке" }
    Gap { size: 8 }
    LoginNote { text: "Скопируйте ссылку в боте — «Мой аккаунт» —\nи нажмите кнопку ниже" }
    Gap { size: 20 }
    KlButton { width: parent.width; icon: "paste"; label: "Вставить ссылку"; loading: page.login.busy; focus: true
        handler: () => page.login.linkLogin(true) }
    Gap { size: 12 }
    KlField {
        id: linkField
        width: parent.width
        hint: "или вставьте ссылку сюда"
        accessibleName: "Личная ссылка"
        text: page.login.linkInput
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        trailingSpace: linkGo.width + 4
        Connections { target: linkField.input; function onTextEdited() { page.login.linkInput = linkField.text } }
        onSubmitted: page.login.linkLogin(false)
        Pressable {
            id: linkGo
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            radius: 10
            text: "Войти"
            Accessible.name: "Войти"
            handler: () => page.login.linkLogin(false)
            KlIcon { name: "arrow"; size: 22; color: Kl.hintBlue }
        }
    }
    Gap { size: 10 }
    LoginBack { login: page.login }
}
