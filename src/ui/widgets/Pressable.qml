import QtQuick
import Korvalink

// Press feedback for any area: keyboard focus with the cyan ring, 1.03 scale while focused
// from the keyboard, the pressed scale while pressed. Enabled exactly when it has a handler.
KlPressArea {
    id: root

    property var handler: null
    property real pressedScale: 0.97
    property real radius: 14
    property bool circle: false
    property bool autofocus: false
    // What a screen reader calls the button unless Accessible.name says otherwise.
    property string text
    default property alias content: holder.data
    // The press and focus feedback, for content drawn outside.
    readonly property real faceScale: face.scale

    enabled: handler !== null && handler !== undefined
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    focus: autofocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    // Runs the handler once; every way of pressing comes here.
    function activate() {
        if (enabled)
            handler.call(root)
    }
    onClicked: activate()
    // A screen reader's "Press" is a click.
    Accessible.onPressAction: activate()
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Select && enabled) {
            activate()
            event.accepted = true
        }
    }

    Item {
        id: face
        anchors.fill: parent
        scale: root.pressed ? root.pressedScale : root.visualFocus ? 1.03 : 1
        Behavior on scale {
            NumberAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve }
        }
        Item {
            id: holder
            anchors.fill: parent
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            radius: root.circle ? width / 2 : root.radius + 2
            color: "transparent"
            border.width: 2.5
            border.color: root.visualFocus ? Kl.focusRing : "transparent"
        }
    }

    HoverHandler {
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
