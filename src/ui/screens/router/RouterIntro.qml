import QtQuick
import Korvalink

// Before the router is found: what to do, and the search button that spins while it looks.
Column {
    id: root
    required property RouterController router
    readonly property bool probing: router.step === RouterController.Probing
    spacing: 14

    RouterText {
        visible: !root.probing
        text: "Подключитесь к домашнему Wi-Fi и нажмите кнопку — найдём роутер и скажем, можно ли поставить на него VPN."
    }
    KlButton {
        width: parent.width
        icon: root.probing ? "" : "router"
        label: root.probing ? "Ищем роутер…" : "Проверить мой роутер"
        loading: root.probing
        handler: () => root.router.probe()
    }
}
