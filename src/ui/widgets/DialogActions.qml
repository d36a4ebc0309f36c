import QtQuick
import Korvalink

// A dialog's two answers side by side: "Отмена" and its action; Tab goes between them.
Row {
    id: root
    property string action
    property bool danger: false
    readonly property KlButton cancelButton: cancel
    readonly property Item confirmButton: confirm
    // Where Tab leaves the pair; without them it goes round the two.
    property Item nextItem: null
    property Item previousItem: null
    signal cancelled()
    signal confirmed()

    spacing: 10
    KlButton {
        id: cancel
        width: (root.width - 10) / 2
        kind: "ghost"
        label: "Отмена"
        handler: () => root.cancelled()
        tabNext: confirm
        tabPrevious: root.previousItem ?? confirm
    }
    KlButton {
        id: confirm
        width: (root.width - 10) / 2
        kind: root.danger ? "danger" : "primary"
        label: root.action
        handler: () => root.confirmed()
        tabNext: root.nextItem ?? cancel
        tabPrevious: cancel
    }
}
