import QtQuick
import Korvalink

// A sign-in page's explanation under its heading.
KlText {
    width: parent ? parent.width : 0
    color: Kl.dim
    size: 15
    lineHeight: 1.3
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter
}
