import QtQuick
import Korvalink

// How many devices the payment covers: the tariff's included ones and the slider for more.
Glass {
    id: root
    required property SubscriptionController plan
    height: devices.implicitHeight + 32
    Column {
        id: devices
        width: parent.width
        spacing: 8
        Item {
            width: parent.width
            height: count.height
            KlText { text: "Устройств"; color: Kl.text; font.bold: true; size: 17; anchors.verticalCenter: parent.verticalCenter }
            KlText {
                id: count
                anchors.right: parent.right
                text: Math.round(root.plan.deviceCount)
                color: Kl.text
                font.family: Kl.headFont
                size: 20
            }
        }
        KlText {
            width: parent.width
            text: root.plan.deviceHint
            color: Kl.dim
            size: 13
            wrapMode: Text.WordWrap
        }
        KlSlider {
            visible: root.plan.deviceUpper > root.plan.deviceBase
            width: parent.width
            from: root.plan.deviceBase
            to: root.plan.deviceUpper
            stepSize: 1
            value: root.plan.deviceCount
            onMoved: root.plan.deviceCount = value
            Accessible.name: "Устройств: " + Math.round(root.plan.deviceCount)
        }
        Gap { visible: root.plan.deviceUpper <= root.plan.deviceBase; size: 12 }
    }
}
