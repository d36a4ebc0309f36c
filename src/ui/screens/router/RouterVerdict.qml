pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// What was found: no router, or the router's name and whether the VPN can go on it, with what
// to do when it cannot (or when the subscription must come first).
Column {
    id: root
    required property RouterController router
    readonly property int verdict: router.verdict
    spacing: 14

    RouterText {
        visible: root.verdict === RouterController.NotFound
        text: "Роутер не нашёлся. Проверьте, что устройство подключено к домашнему Wi-Fi или кабелю, а не к мобильному интернету."
    }
    KlButton {
        visible: root.verdict === RouterController.NotFound
        width: parent.width
        kind: "ghost"
        label: "Проверить ещё раз"
        handler: () => root.router.probe()
    }
    RouterText {
        visible: root.verdict !== RouterController.NotFound
        title: true
        text: root.router.routerName + ({
            [RouterController.Unsupported]: ": поставить VPN нельзя",
            [RouterController.Soon]: ": поддержим скоро",
            [RouterController.Flashable]: ": можно после перепрошивки",
            [RouterController.Install]: ": можно поставить ✓"
        })[root.verdict]
    }
    Column {
        visible: root.verdict === RouterController.Unsupported
        width: parent.width
        spacing: 4
        RouterText { text: "У этого роутера закрытая прошивка — сторонний VPN на неё не ставится. Что можно сделать:" }
        RouterText { bullet: true; text: "поставить Korvalink на каждое устройство — VPN будет включаться сам;" }
        RouterText { bullet: true; text: "купить недорогой роутер с OpenWrt (например, Xiaomi AX3000T, Cudy, GL.iNet) и подключить его за этим — VPN поставим в одно нажатие." }
    }
    RouterText {
        visible: root.verdict === RouterController.Soon
        text: "VPN на роутеры Keenetic мы готовим. Пока поставьте Korvalink на устройства дома — VPN будет включаться сам."
    }
    Column {
        visible: root.verdict === RouterController.Flashable
        width: parent.width
        spacing: 14
        RouterText {
            text: "На этот роутер есть открытая прошивка OpenWrt. После неё VPN ставится отсюда в одно нажатие. Перепрошивку сами не делаем: при ошибке роутер может перестать включаться — делайте её по инструкции, если уверены."
        }
        KlButton {
            width: parent.width
            kind: "ghost"
            icon: "open"
            label: "Инструкция по перепрошивке"
            handler: () => root.router.openGuide()
        }
    }
    Column {
        visible: root.verdict === RouterController.Install && root.router.subscriptionOffer
        width: parent.width
        spacing: 14
        RouterText {
            text: "VPN на роутер — к платной подписке" + root.router.trialPriceText + ". Оформите подписку и возвращайтесь сюда."
        }
        KlButton {
            width: parent.width
            icon: "premium"
            label: "Оформить подписку"
            handler: () => root.router.subscribe()
        }
    }
}
