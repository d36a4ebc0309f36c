import QtQuick
import Korvalink

// One bound device: its icon and name, and the control that frees its place. Swiping it
// from right to left asks the same; it leaves only when the device was unbound.
Item {
    id: row
    required property string key
    required property string label
    required property string icon
    // Asks to free this device's place; the section answers through settle() or leave().
    signal unbindAsked()

    // The answer to an unbind that failed or was cancelled: back in place.
    function settle() {
        slide.to = 0
        slide.restart()
    }

    // The row left the list: it slides out (unless a swipe already took it there), then goes.
    function leave() {
        slide.to = -row.width
        slide.restart()
        ListView.delayRemove = true
    }

    height: card.height

    Rectangle {
        anchors.fill: parent
        visible: card.x < 0
        radius: 22
        color: Kl.withAlpha(Kl.red, 0.18)
        KlIcon {
            anchors.right: parent.right
            anchors.rightMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            name: "linkoff"
            size: 22
            color: Kl.red
        }
    }

    Glass {
        id: card
        width: row.width
        height: 64
        padding: 12
        radius: 22
        Item {
            width: card.width - 2 * card.padding
            height: card.height - 2 * card.padding
            KlIcon {
                id: kind
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                name: row.icon
                size: 24
                color: Kl.hintBlue
            }
            KlText {
                anchors.left: kind.right
                anchors.leftMargin: 14
                anchors.right: unbind.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.label
                elide: Text.ElideRight
                color: Kl.text
                font.bold: true
                size: 17
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Pressable {
                id: unbind
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                radius: 10
                handler: () => row.unbindAsked()
                Accessible.name: "Отключить устройство " + row.label
                Item {
                    width: 38
                    height: 38
                    KlIcon { anchors.centerIn: parent; name: "linkoff"; size: 22; color: Kl.muted }
                }
            }
        }
    }

    // On the row, not the card: the card's content is inert when the card has no action.
    DragHandler {
        id: swipe
        target: card
        yAxis.enabled: false
        xAxis.minimum: -row.width
        xAxis.maximum: 0
        onActiveChanged: {
            if (active) {
                slide.stop()
            } else if (card.x < -row.width * 0.4) {
                slide.to = -row.width
                slide.restart()
                // The question returns here, not to the top of the list, when cancelled.
                unbind.forceActiveFocus(Qt.MouseFocusReason)
                row.unbindAsked()
            } else {
                row.settle()
            }
        }
    }

    NumberAnimation {
        id: slide
        target: card
        property: "x"
        duration: Kl.calm ? 0 : 250
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Kl.curve
        onStopped: row.ListView.delayRemove = false
    }
}
