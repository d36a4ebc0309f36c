import QtQuick
import Korvalink

// Waiting for the confirmation in the Telegram bot.
LoginPage {
    id: page
    KlEmoji { name: "sync"; size: 96; anchors.horizontalCenter: parent.horizontalCenter; Accessible.ignored: true }
    Gap {}
    LoginTitle { text: "Подтвердите вход\nв Telegram" }
    Gap { size: 8 }
    LoginNote { text: "Нажмите «Войти» в боте Korvalink — приложение откроется само." }
    Gap { size: 24 }
    KlButton { width: parent.width; kind: "telegram"; label: "Открыть Telegram ещё раз"; focus: true
        handler: page.login.hasTelegramUrl ? () => page.login.reopenTelegram() : null }
    Gap { size: 10 }
    LoginBack { login: page.login }
}
