import QtQuick
import Korvalink

// A single-line input on the dark fill, accent-edged while focused; Enter submits.
Rectangle {
    id: root
    property alias text: input.text
    property string hint
    // What a screen reader calls the field; the grey example text by default.
    property string accessibleName: hint
    property alias inputMethodHints: input.inputMethodHints
    property alias input: input
    // Room kept free at the right edge for a button laid over the field.
    property real trailingSpace: 0
    signal submitted()

    implicitWidth: 320
    implicitHeight: 54
    radius: 14
    color: "#47000000"
    border.width: input.activeFocus ? 1.5 : 1
    border.color: input.activeFocus ? Kl.accent : "#1AFFFFFF"
    Accessible.ignored: true // the text field inside is the one edited

    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16 + root.trailingSpace
        verticalAlignment: TextInput.AlignVCenter
        color: Kl.text
        font.family: Kl.bodyFont
        font.pixelSize: 17 * Kl.textScale
        clip: true
        selectionColor: "#554F7CFF"
        selectByMouse: true
        activeFocusOnTab: true // a field is a stop of the Tab order, both ways
        onAccepted: root.submitted()
        Accessible.role: Accessible.EditableText
        Accessible.name: root.accessibleName
        KlText {
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text === ""
            text: root.hint
            color: Kl.muted
            size: 17 // as the input
        }
    }
}
