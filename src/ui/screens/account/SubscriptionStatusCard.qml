import QtQuick
import Korvalink

// Whether the subscription is active, the days left counted up, and the share of the period left.
Glass {
    id: root
    required property SubscriptionController plan
    height: status.implicitHeight + 32
    Accessible.name: (root.plan.active ? "Подписка активна" : "Подписка не активна") + ", "
        + KlRules.daysText(root.plan.daysLeft) + " осталось" + (root.plan.tariffName !== "" ? ", " + root.plan.tariffName : "")
    Column {
        id: status
        width: parent.width
        spacing: 12
        Item {
            width: parent.width
            height: pill.height
            StatusPill { id: pill; text: root.plan.active ? "Активна" : "Не активна"; tone: root.plan.tone }
            KlText {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.plan.tariffName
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
                Component.onCompleted: shown = Qt.binding(() => root.plan.daysLeft)
                Behavior on shown { NumberAnimation { duration: Kl.calm ? 0 : 1100; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
            }
            KlText {
                anchors.verticalCenter: days.verticalCenter
                text: KlRules.dayWord(root.plan.daysLeft) + "\nосталось"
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
                Component.onCompleted: share = Qt.binding(() => root.plan.shareLeft)
                Behavior on share { NumberAnimation { duration: Kl.calm ? 0 : 1100; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
            }
        }
    }
}
