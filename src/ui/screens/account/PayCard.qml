import QtQuick
import Korvalink

// What the chosen tariff costs for the chosen devices and how long it lasts, and the ways to pay.
Column {
    id: root
    required property SubscriptionController plan
    spacing: 12

    Glass {
        visible: root.plan.hasChosen
        width: parent.width
        height: summary.implicitHeight + 40
        padding: 20
        Accessible.name: root.plan.payDescription
        Column {
            id: summary
            width: parent.width
            spacing: 6
            Accessible.ignored: true
            KlText { text: "К оплате"; color: Kl.dim; size: 13; Accessible.ignored: true }
            BrandText { text: root.plan.payPrice; font.family: Kl.headFont; font.bold: true; font.pixelSize: 40 * Kl.textScale; Accessible.ignored: true }
            KlText { text: root.plan.payDays; color: Kl.text; font.bold: true; size: 17; Accessible.ignored: true }
            KlText {
                width: parent.width
                visible: root.plan.extraLine !== ""
                text: root.plan.extraLine
                color: Kl.dim
                size: 13
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
            Row {
                spacing: 6
                KlIcon { name: "check"; size: 18; color: Kl.green }
                KlText { text: "Без автосписаний"; color: Kl.green; font.weight: Font.DemiBold; size: 14; Accessible.ignored: true }
            }
        }
    }

    // The ways to pay, 10 apart.
    Column {
        width: parent.width
        spacing: 10
        KlButton {
            width: parent.width
            kind: root.plan.renewalDue ? "primary" : "ghost"
            icon: "bank"
            label: root.plan.sbpLabel
            loading: root.plan.busy
            handler: root.plan.tariffs.count > 0 && !root.plan.busy ? () => root.plan.pay("sbp") : null
        }
        KlButton {
            visible: root.plan.cryptoEnabled
            width: parent.width
            kind: "ghost"
            icon: "crypto"
            label: "Криптовалютой"
            handler: root.plan.tariffs.count > 0 ? () => root.plan.pay("crypto") : null
        }
    }
}
