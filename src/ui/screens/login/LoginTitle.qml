import QtQuick
import Korvalink

// A sign-in page's heading.
KlText {
    width: parent ? parent.width : 0
    color: Kl.text
    font.family: Kl.headFont
    font.bold: true
    size: 22
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
