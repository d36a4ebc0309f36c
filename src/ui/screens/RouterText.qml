import QtQuick
import Korvalink

// A paragraph of the router screen: explanatory text in the secondary colour, or a title.
KlText {
    property bool title: false
    width: parent ? parent.width : 0
    color: title ? Kl.text : Kl.dim
    font.bold: title
    size: title ? 17 : 15
    lineHeight: 1.15
    wrapMode: Text.WordWrap
    Accessible.role: title ? Accessible.Heading : Accessible.StaticText
    Accessible.name: text
}
