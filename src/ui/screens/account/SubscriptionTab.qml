import QtQuick
import Korvalink

// The subscription: its state, the personal link, the tariffs for the chosen number of
// devices, the payment summary and the ways to pay. The numbers come from the controller.
FocusScope {
    id: root
    readonly property AppState appState: AppScope.state

    SubscriptionController {
        id: controller
        state: root.appState
        onToastRequested: text => Kl.toastFrom(root, text)
    }

    KlScroller {
        id: scroller
        objectName: "subscriptionScroll"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16 + 120
        bottomInset: 100

        Column {
            id: column
            x: 20
            y: 16
            width: scroller.width - 40
            spacing: 12

            KlText {
                text: "Подписка"
                color: Kl.text
                font.family: Kl.headFont
                font.bold: true
                size: 28
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            SubscriptionStatusCard { width: parent.width; plan: controller }

            LinkCard { width: parent.width; plan: controller }

            KlText {
                text: "Продлить"
                color: Kl.text
                font.family: Kl.headFont
                font.bold: true
                size: 22
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            TariffList { width: parent.width; plan: controller }

            DeviceCountCard { width: parent.width; plan: controller }

            PayCard { width: parent.width; plan: controller }

            Gap { size: 26 - 2 * column.spacing }
            DevicesSection { width: parent.width }
        }
    }
}
