import QtQuick
import Korvalink

// Back to the first sign-in page.
KlButton {
    id: back
    required property LoginController login
    width: parent ? parent.width : 0
    kind: "ghost"
    label: "Назад"
    handler: () => back.login.back()
}
