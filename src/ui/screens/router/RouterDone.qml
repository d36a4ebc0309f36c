import QtQuick
import Korvalink

// The home goes through the VPN; the add-on's offer when it is not paid yet.
Column {
    id: root
    required property RouterController router
    spacing: 14

    Glass {
        width: parent.width
        height: done.implicitHeight + 32
        Accessible.role: Accessible.StaticText
        Accessible.name: "Готово ✓ Весь дом теперь ходит в интернет через Korvalink. На устройствах дома VPN можно не включать."
        Column {
            id: done
            width: parent.width
            spacing: 6
            RouterText { title: true; text: "Готово ✓"; color: Kl.green }
            RouterText { text: "Весь дом теперь ходит в интернет через Korvalink. На устройствах дома VPN можно не включать." }
        }
    }
    RouterText { visible: root.router.payOffer; text: root.router.payLine }
    KlButton {
        visible: root.router.payOffer
        width: parent.width
        icon: "check"
        label: root.router.payButton
        handler: () => root.router.pay()
    }
    RouterText { text: "Если VPN на роутере перестанет работать, интернет пойдёт напрямую." }
}
