import QtQuick
import Korvalink

// A vertical scroller that brings whatever takes the keyboard focus inside it into view, so
// Tab and a screen reader reach content below the fold. `bottomInset` is what floats over
// its lower edge (the tab bar).
Flickable {
    id: root
    property real bottomInset: 0

    boundsBehavior: Flickable.StopAtBounds
    clip: true

    function reveal(item) {
        let inside = false
        for (let i = item; i; i = i.parent)
            inside = inside || i === root.contentItem
        if (!inside || !root.visible)
            return
        const margin = 16
        const shown = root.height - root.bottomInset
        // A control in a card brings the whole card, when it fits (a slider with its count).
        for (let i = item.parent; i && i !== root.contentItem; i = i.parent) {
            if (i.revealWhole === true) {
                if (i.height + 2 * margin <= shown)
                    item = i
                break
            }
        }
        const top = item.mapToItem(root.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - margin < root.contentY)
            root.contentY = Math.max(0, top - margin)
        else if (bottom + margin > root.contentY + shown)
            root.contentY = Math.min(Math.max(0, root.contentHeight - root.height), bottom + margin - shown)
    }

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { root.reveal(root.Window.activeFocusItem) }
    }
}
