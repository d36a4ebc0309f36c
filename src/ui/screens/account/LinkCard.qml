import QtQuick
import Korvalink

// The personal link; a tap copies it and the chip says so for a moment.
Glass {
    id: root
    required property SubscriptionController plan
    visible: root.plan.link !== ""
    height: linkRow.implicitHeight + 32
    handler: () => root.plan.copyLink()
    Accessible.name: root.plan.copied ? "Ссылка скопирована" : "Скопировать личную ссылку"
    Row {
        id: linkRow
        width: parent.width
        spacing: 12
        Column {
            width: parent.width - 12 - badge.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            KlText { text: "Ваша личная ссылка"; color: Kl.dim; size: 12 }
            KlText {
                width: parent.width
                text: root.plan.link.replace(/^https?:\/\//, "")
                color: Kl.text
                font.family: Kl.monoFont
                size: 14
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item {
            id: badge
            width: Math.max(copyChip.width, copiedPill.width)
            height: Math.max(copyChip.height, copiedPill.height)
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                id: copyChip
                anchors.right: parent.right
                width: copyLabel.implicitWidth + 24
                height: copyLabel.implicitHeight + 12
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: Kl.hairline
                opacity: root.plan.copied ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 250 } }
                KlText { id: copyLabel; anchors.centerIn: parent; text: "Копировать"; color: Kl.text; size: 13 }
            }
            StatusPill {
                id: copiedPill
                anchors.right: parent.right
                text: "Скопировано"
                tone: Kl.green
                opacity: root.plan.copied ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 250 } }
            }
        }
    }
}
