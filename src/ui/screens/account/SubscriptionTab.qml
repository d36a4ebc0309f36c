pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The subscription: its state, the personal link, the tariffs for the chosen number of
// devices, the payment summary and the ways to pay. The numbers come from the controller.
FocusScope {
    id: root
    readonly property AppState appState: AppScope.state

    SubscriptionController {
        id: plan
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

            Glass {
                width: parent.width
                height: status.implicitHeight + 32
                Accessible.name: (plan.active ? "Подписка активна" : "Подписка не активна") + ", "
                    + KlRules.daysText(plan.daysLeft) + " осталось" + (plan.tariffName !== "" ? ", " + plan.tariffName : "")
                Column {
                    id: status
                    width: parent.width
                    spacing: 12
                    Item {
                        width: parent.width
                        height: pill.height
                        StatusPill { id: pill; text: plan.active ? "Активна" : "Не активна"; tone: plan.tone }
                        KlText {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: plan.tariffName
                            color: Kl.dim
                            size: 13
                        }
                    }
                    Row {
                        spacing: 12
                        BrandText {
                            id: days
                            property real shown: 0
                            text: Math.round(shown)
                            font.family: Kl.headFont
                            font.bold: true
                            font.pixelSize: 56 * Kl.textScale
                            Component.onCompleted: shown = Qt.binding(() => plan.daysLeft)
                            Behavior on shown { NumberAnimation { duration: Kl.calm ? 0 : 1100; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
                        }
                        KlText {
                            anchors.verticalCenter: days.verticalCenter
                            text: KlRules.dayWord(plan.daysLeft) + "\nосталось"
                            color: Kl.dim
                            size: 15
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 8
                        radius: 8
                        color: "#17FFFFFF"
                        Rectangle {
                            property real share: 0
                            width: parent.width * share
                            height: parent.height
                            radius: 8
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Kl.accent }
                                GradientStop { position: 1; color: Kl.accentEnd }
                            }
                            Component.onCompleted: share = Qt.binding(() => plan.shareLeft)
                            Behavior on share { NumberAnimation { duration: Kl.calm ? 0 : 1100; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
                        }
                    }
                }
            }

            Glass {
                visible: plan.link !== ""
                width: parent.width
                height: linkRow.implicitHeight + 32
                handler: () => plan.copyLink()
                Accessible.name: plan.copied ? "Ссылка скопирована" : "Скопировать личную ссылку"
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
                            text: plan.link.replace(/^https?:\/\//, "")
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
                            opacity: plan.copied ? 0 : 1
                            Behavior on opacity { NumberAnimation { duration: 250 } }
                            KlText { id: copyLabel; anchors.centerIn: parent; text: "Копировать"; color: Kl.text; size: 13 }
                        }
                        StatusPill {
                            id: copiedPill
                            anchors.right: parent.right
                            text: "Скопировано"
                            tone: Kl.green
                            opacity: plan.copied ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 250 } }
                        }
                    }
                }
            }

            KlText {
                text: "Продлить"
                color: Kl.text
                font.family: Kl.headFont
                font.bold: true
                size: 22
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Repeater {
                model: plan.tariffs
                delegate: Reveal {
                    id: row
                    required property string key
                    required property string name
                    required property string price
                    required property string perMonth
                    required property bool selected
                    required property int index
                    delay: 200 + 50 * index
                    width: column.width
                    height: card.height
                    Glass {
                        id: card
                        width: row.width
                        height: tariffLine.implicitHeight + 32
                        selected: row.selected
                        handler: () => plan.selectedTariff = row.key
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

            Glass {
                width: parent.width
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
                            text: Math.round(plan.deviceCount)
                            color: Kl.text
                            font.family: Kl.headFont
                            size: 20
                        }
                    }
                    KlText {
                        width: parent.width
                        text: plan.deviceHint
                        color: Kl.dim
                        size: 13
                        wrapMode: Text.WordWrap
                    }
                    KlSlider {
                        visible: plan.deviceUpper > plan.deviceBase
                        width: parent.width
                        from: plan.deviceBase
                        to: plan.deviceUpper
                        stepSize: 1
                        value: plan.deviceCount
                        onMoved: plan.deviceCount = value
                        Accessible.name: "Устройств: " + Math.round(plan.deviceCount)
                    }
                    Gap { visible: plan.deviceUpper <= plan.deviceBase; size: 12 }
                }
            }

            Glass {
                visible: plan.hasChosen
                width: parent.width
                height: summary.implicitHeight + 40
                padding: 20
                Accessible.name: plan.payDescription
                Column {
                    id: summary
                    width: parent.width
                    spacing: 6
                    Accessible.ignored: true
                    KlText { text: "К оплате"; color: Kl.dim; size: 13; Accessible.ignored: true }
                    BrandText { text: plan.payPrice; font.family: Kl.headFont; font.bold: true; font.pixelSize: 40 * Kl.textScale; Accessible.ignored: true }
                    KlText { text: plan.payDays; color: Kl.text; font.bold: true; size: 17; Accessible.ignored: true }
                    KlText {
                        width: parent.width
                        visible: plan.extraLine !== ""
                        text: plan.extraLine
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

            // The ways to pay, 10 apart; the devices 26 below them.
            Column {
                width: parent.width
                spacing: 10
                KlButton {
                    width: parent.width
                    kind: plan.renewalDue ? "primary" : "ghost"
                    icon: "bank"
                    label: plan.sbpLabel
                    loading: plan.busy
                    handler: plan.tariffs.count > 0 && !plan.busy ? () => plan.pay("sbp") : null
                }
                KlButton {
                    visible: plan.cryptoEnabled
                    width: parent.width
                    kind: "ghost"
                    icon: "crypto"
                    label: "Криптовалютой"
                    handler: plan.tariffs.count > 0 ? () => plan.pay("crypto") : null
                }
            }

            Gap { size: 26 - 2 * column.spacing }
            DevicesSection { width: parent.width }
        }
    }
}
