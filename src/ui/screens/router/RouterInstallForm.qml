import QtQuick
import Korvalink

// The router's password and the two operations on it, with the last failure under the field
// and, when the router's key changed, the way to support.
Column {
    id: root
    required property RouterController router
    spacing: 14

    // The password goes with the page.
    function clear() { password.text = "" }

    RouterText { visible: root.router.priceLine !== ""; text: root.router.priceLine }
    RouterText {
        text: "Нужен пароль администратора роутера (root) — тот, которым входите в его настройки. Он уходит только на роутер и нигде не сохраняется."
    }
    KlField {
        id: password
        width: parent.width
        hint: "Пароль роутера"
        input.echoMode: TextInput.Password
        input.passwordCharacter: "•"
        inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        onSubmitted: root.router.install(password.text)
    }
    KlText {
        visible: root.router.error !== ""
        width: parent.width
        text: root.router.error
        color: Kl.red
        size: 14
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    Column {
        visible: root.router.keyChanged
        width: parent.width
        spacing: 14
        RouterText {
            text: "Так бывает после сброса или замены роутера — или если в сети чужое устройство. Ничего не отправлено. Напишите в поддержку: поможем проверить и продолжить."
        }
        KlButton {
            width: parent.width
            kind: "ghost"
            icon: "chat"
            label: "Написать в поддержку"
            handler: () => root.router.askSupport()
        }
    }
    KlButton {
        width: parent.width
        icon: "shield"
        label: "Поставить VPN на роутер"
        handler: () => root.router.install(password.text)
    }
    KlButton {
        width: parent.width
        kind: "ghost"
        label: "Удалить VPN с роутера"
        handler: () => root.router.remove(password.text)
    }
    RouterText { text: "Займёт 1–3 минуты. Место устройства в подписке роутер не занимает." }
}
