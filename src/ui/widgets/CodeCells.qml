pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// Six code cells over one invisible text field: digits only, six complete at once, and the
// system's one-time-code autofill fills them in.
FocusScope {
    id: root
    property string text
    // Off where the cells wait hidden, as in a dialog: opening it gives them the keyboard.
    property bool autofocus: true
    property string accessibleName: "Код из сообщения"
    property Item nextItem: null
    property Item previousItem: null
    signal edited(string text)
    signal completed()

    implicitWidth: (6 * 52 + 5 * 8) * Kl.textScale
    implicitHeight: 60 * Kl.textScale
    // The hidden field is what a screen reader edits; the cells are its picture.
    Accessible.ignored: true

    Row {
        anchors.fill: parent
        spacing: 8
        Repeater {
            model: 6
            delegate: Rectangle {
                required property int index
                readonly property bool filled: index < root.text.length
                readonly property bool next: index === root.text.length
                width: (root.width - 40) / 6
                height: root.height
                radius: 14
                color: "#47000000"
                border.width: next && input.activeFocus ? 1.5 : 1
                border.color: next && input.activeFocus ? Kl.accent : filled ? Kl.hairline : "#1AFFFFFF"
                Behavior on border.color { ColorAnimation { duration: 150 } }
                KlText {
                    id: digit
                    anchors.centerIn: parent
                    text: parent.filled ? root.text.charAt(parent.index) : ""
                    color: Kl.text
                    font.family: Kl.monoFont
                    font.bold: true
                    size: 22
                    onTextChanged: if (text !== "") pop.restart()
                    NumberAnimation { id: pop; target: digit; property: "scale"; from: 0.6; to: 1; duration: 150 }
                }
            }
        }
    }
    TextInput {
        id: input
        anchors.fill: parent
        // Drawn invisibly rather than hidden: a hidden field would be hidden from screen
        // readers too.
        color: "transparent"
        selectionColor: "transparent"
        selectedTextColor: "transparent"
        cursorDelegate: Item {}
        focus: true
        text: root.text
        maximumLength: 6
        inputMethodHints: Qt.ImhDigitsOnly
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: root.accessibleName
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
        KeyNavigation.tab: root.nextItem
        KeyNavigation.backtab: root.previousItem
        Component.onCompleted: if (root.autofocus) forceActiveFocus()
        onTextEdited: {
            const digits = text.replace(/[^0-9]/g, "").slice(0, 6)
            root.edited(digits)
            if (digits.length === 6)
                root.completed()
        }
    }
}
