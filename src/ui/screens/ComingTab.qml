import QtQuick
import Korvalink

// A tab whose screen arrives in a later version.
Item {
    id: root
    property string title
    property string emoji
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 360)
        emoji: root.emoji
        title: root.title
        text: "Этот раздел появится в следующей версии."
    }
}
