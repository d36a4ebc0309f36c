pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The tariffs priced for the chosen devices; a tap picks one. Rows change in place, so the
// keyboard focus stays on the card it was on.
Column {
    id: root
    required property SubscriptionController plan
    spacing: 12

    Repeater {
        model: root.plan.tariffs
        delegate: Reveal {
            id: row
            required property string key
            required property string name
            required property string price
            required property string perMonth
            required property bool selected
            required property int index
            delay: 200 + 50 * index
            width: root.width
            height: card.height
            Glass {
                id: card
                width: row.width
                height: tariffLine.implicitHeight + 32
                selected: row.selected
                handler: () => root.plan.selectedTariff = row.key
                Accessible.name: row.name + ", " + row.price + (row.selected ? ", выбран" : "")
                Row {
                    id: tariffLine
                    width: parent.width
                    spacing: 14
                    Rectangle {
                        width: 22
                        height: 22
                        radius: 11
                        color: "transparent"
                        border.width: row.selected ? 7 : 1.5
                        border.color: row.selected ? Kl.accent : Kl.hairline
                        anchors.verticalCenter: parent.verticalCenter
                        Behavior on border.width { NumberAnimation { duration: 200 } }
                    }
                    KlText {
                        width: parent.width - 36 - prices.width - 14
                        text: row.name
                        color: Kl.text
                        font.bold: true
                        size: 17
                        elide: Text.ElideRight
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        id: prices
                        anchors.verticalCenter: parent.verticalCenter
                        KlText {
                            anchors.right: parent.right
                            text: row.price
                            color: Kl.text
                            font.bold: true
                            size: 17
                        }
                        KlText {
                            anchors.right: parent.right
                            visible: row.perMonth !== ""
                            text: row.perMonth
                            color: Kl.dim
                            size: 12
                        }
                    }
                }
            }
        }
    }
}
