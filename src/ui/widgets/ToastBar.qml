import QtQuick
import Korvalink

// The floating message bar at the bottom of the shown screen: one message at a time, 4 s each.
Item {
    id: root
    anchors.fill: parent
    property string message
    // Near the window's edge when no screen says where.
    readonly property rect area: Kl.toastArea.width > 0 ? Kl.toastArea : Qt.rect(0, 0, width, height - 24)

    Connections {
        target: Kl
        function onToastRequested(text) {
            root.message = text
            bar.opacity = 1
            hideTimer.restart()
        }
    }
    Timer { id: hideTimer; interval: 4000; onTriggered: bar.opacity = 0 }

    Rectangle {
        id: bar
        objectName: "toastBar"
        opacity: 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        x: root.area.x + (root.area.width - width) / 2
        y: root.area.y + root.area.height - height
        width: Math.min(label.implicitWidth + 40, root.area.width - 32)
        height: label.implicitHeight + 24
        radius: height / 2
        color: Kl.toastFill
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.message
        Accessible.ignored: root.message === "" || !visible
        KlText {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.area.width - 72)
            text: root.message
            color: Kl.text
            size: 15
            lineHeight: 1.45
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
