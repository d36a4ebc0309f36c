import QtQuick
import Korvalink

// The translucent card: radius 22, a 1-pixel border, brighter and accent-edged when selected.
// With a handler it presses like a button.
FocusScope {
    id: root
    property var handler: null
    property bool selected: false
    property real padding: 16
    property real radius: 22
    // False for cards in a list that moves the keyboard focus itself (arrows, Tab).
    property bool tabStop: true
    // The fill when not selected: the faint white of a card, or a dark well inside one.
    property color fill: "#0BFFFFFF"
    default property alias content: body.data
    // A scroller shows the whole card when a control inside it takes the focus.
    readonly property bool revealWhole: true
    readonly property bool hasHandler: handler !== null && handler !== undefined

    Accessible.ignored: true // its button, or its content, is what a screen reader meets
    implicitWidth: body.childrenRect.width + 2 * padding
    implicitHeight: body.childrenRect.height + 2 * padding
    Behavior on padding { NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }

    Pressable {
        id: press
        anchors.fill: parent
        handler: root.handler
        pressedScale: 0.985
        radius: root.radius
        focus: true
        focusPolicy: !root.hasHandler ? Qt.NoFocus : root.tabStop ? Qt.StrongFocus : Qt.ClickFocus
        // The card's own name and description are the button's; a card without either action or
        // name is only a frame.
        Accessible.name: root.Accessible.name
        Accessible.description: root.Accessible.description
        Accessible.ignored: !root.hasHandler && root.Accessible.name === ""

        Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
            color: root.selected ? "#12FFFFFF" : root.fill
            border.width: 1
            border.color: root.selected ? Kl.withAlpha(Kl.accent, 0.55) : "#17FFFFFF"
            Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
            Behavior on border.color { ColorAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        }
    }
    // Beside the press area, not in it: a card without an action is a disabled press area, and
    // that would disable the controls it holds. It scales with the frame about the same centre.
    Item {
        id: body
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
        scale: press.faceScale
    }
}
