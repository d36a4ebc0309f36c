import QtQuick
import Korvalink

// A rounded capsule with a glowing dot and a short status text in one colour.
Rectangle {
    id: root
    property string text
    property color tone: Kl.green

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Kl.withAlpha(tone, 0.12)
    border.width: 1
    border.color: Kl.withAlpha(tone, 0.35)
    Accessible.role: Accessible.StaticText
    Accessible.focusable: false // read, never a stop for the keyboard
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Item {
            width: 7
            height: 7
            anchors.verticalCenter: parent.verticalCenter
            KlGlow {
                anchors.centerIn: parent
                width: 31; height: 31
                shapeWidth: 7; shapeHeight: 7
                radius: 3.5; blur: 8; spread: 0; offsetY: 0
                color: root.tone; alpha: 0.9
            }
            Rectangle { anchors.fill: parent; radius: 3.5; color: root.tone }
        }
        KlText {
            text: root.text
            color: root.tone
            size: 13
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
