import QtQuick
import Korvalink

// A centred animated emoji with a title and a line of text, read out as one element.
Column {
    id: root
    property string emoji
    property string title
    property string text
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.focusable: false // read, never a stop for the keyboard
    Accessible.name: title + ". " + text

    KlEmoji {
        name: root.emoji
        size: 84
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.ignored: true
    }
    Item { width: 1; height: 10 }
    KlText {
        width: root.width
        text: root.title
        color: Kl.text
        size: 17
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }
    Item { width: 1; height: 4 }
    KlText {
        width: root.width
        text: root.text
        color: Kl.dim
        size: 13
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }
}
