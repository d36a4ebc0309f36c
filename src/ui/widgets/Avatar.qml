import QtQuick
import Korvalink

// A letter avatar: up to two initials on a colour pair chosen by the seed.
Rectangle {
    id: root
    property string name
    property real seed: 0
    property real size: 88
    readonly property var colors: KlRules.avatarColors(seed)
    readonly property string initials: KlRules.initials(name)

    width: size
    height: size
    radius: size / 2
    gradient: Gradient {
        GradientStop { position: 0; color: root.colors.top }
        GradientStop { position: 1; color: root.colors.bottom }
    }
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    KlText {
        anchors.centerIn: parent
        text: root.initials
        color: "white"
        font.bold: true
        size: root.size * 0.38
        scaled: false
    }
}
