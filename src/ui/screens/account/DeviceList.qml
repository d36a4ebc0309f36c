pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The rows of the bound devices. A list view, not a repeater: a row that leaves the model
// plays its slide-out before it goes, and the rows below move up after it.
ListView {
    id: list
    signal unbindAsked(DeviceRow row)

    // A row whose unbind failed or was cancelled slides back into place.
    function settle(key) {
        for (let i = 0; i < count; ++i) {
            const row = itemAtIndex(i) as DeviceRow
            if (row && row.key === key)
                row.settle()
        }
    }

    height: contentHeight
    interactive: false
    spacing: 10
    delegate: DeviceRow {
        id: deviceRow
        width: list.width
        onUnbindAsked: list.unbindAsked(deviceRow)
        ListView.onRemove: deviceRow.leave()
    }
    displaced: Transition {
        NumberAnimation { property: "y"; duration: Kl.calm ? 0 : 200; easing.type: Easing.OutCubic }
    }
}
