import QtQuick
import Korvalink

// A paragraph of the router screen: explanatory text in the secondary colour, or a title; a
// bullet point hangs its wrapped lines under its first word.
KlText {
    id: root
    property bool title: false
    property bool bullet: false
    width: parent ? parent.width : 0
    color: title ? Kl.text : Kl.dim
    font.bold: title
    size: title ? 17 : 15
    lineHeight: 1.15
    wrapMode: Text.WordWrap
    Accessible.role: title ? Accessible.Heading : Accessible.StaticText
    Accessible.name: bullet ? "• " + text : text
    leftPadding: bullet ? bulletMark.implicitWidth + 6 * Kl.textScale : 0

    KlText {
        id: bulletMark
        visible: root.bullet
        text: "•"
        color: root.color
        size: root.size
        Accessible.ignored: true
    }
}
