import QtQuick
import Korvalink

// The chosen country with its flag; opens the server chooser.
Pressable {
    id: root
    property bool automatic: true
    property string name
    property bool large: false
    readonly property var parts: KlRules.splitCountry(name)
    readonly property string shownName: parts.name
    pressedScale: 0.97
    radius: height / 2
    implicitWidth: capsule.width
    implicitHeight: capsule.height
    text: Accessible.name
    Accessible.name: "Страна: " + (automatic ? parts.name.toLowerCase() : parts.name) + ". Нажмите, чтобы сменить"

    Rectangle {
        id: capsule
        width: row.implicitWidth + (root.large ? 40 : 22)
        height: row.implicitHeight + (root.large ? 28 : 22)
        radius: height / 2
        color: "#0BFFFFFF"
        border.width: 1
        border.color: "#17FFFFFF"
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 0
            KlText {
                text: root.automatic ? "🌍" : root.parts.flag
                font.family: Kl.emojiFont
                size: root.large ? 26 : 22
                scaled: false
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
            Item { width: 10; height: 1 }
            KlText {
                text: root.shownName
                color: Kl.text
                font.bold: true
                size: 17
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
            KlText {
                text: "  ·  "
                color: Kl.dim
                size: 17
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
            KlText {
                text: "сменить"
                color: Kl.hintBlue
                font.weight: Font.DemiBold
                size: 17
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
        }
    }
}
