import QtQuick
import Korvalink

// One tab button of the rail (vertical) or the bar.
Pressable {
    id: root
    property string glyph
    property string label
    property bool selected: false
    property bool vertical: false
    pressedScale: 0.97
    radius: 16
    implicitWidth: vertical ? 96 : 80
    implicitHeight: box.height
    text: label
    Accessible.role: Accessible.PageTab
    Accessible.selectable: true
    Accessible.selected: selected

    Rectangle {
        id: box
        width: root.width
        height: col.implicitHeight + (root.vertical ? 24 : 16)
        y: root.vertical ? 0 : (root.height - height) / 2
        radius: 16
        color: root.vertical && root.selected ? Kl.withAlpha(Kl.accent, 0.14) : "transparent"
        Behavior on color { ColorAnimation { duration: 250 } }
        Column {
            id: col
            anchors.centerIn: parent
            spacing: 4
            KlIcon {
                name: root.glyph
                filled: root.selected
                color: root.selected ? Kl.hintBlue : Kl.muted
                size: 24
                scale: root.selected ? 1.12 : 1
                anchors.horizontalCenter: parent.horizontalCenter
                Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
            }
            KlText {
                text: root.label
                color: root.selected ? Kl.text : Kl.muted
                size: 11.5
                font.weight: root.selected ? Font.Bold : Font.Medium
                anchors.horizontalCenter: parent.horizontalCenter
                Accessible.ignored: true
            }
        }
    }
}
