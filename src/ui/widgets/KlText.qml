import QtQuick
import Korvalink

// The house text: plain text, whatever it holds. Words from the service, the network or the
// user never become markup, nor fetch the images markup would name; a text the program marks
// up itself says so with a textFormat of its own.
// Its size is the base size, scaled with the screen's text scale, so no text misses the
// television layout; `scaled: false` is for the few sizes that layout picks on its own.
Text {
    property real size: 15
    property bool scaled: true

    textFormat: Text.PlainText
    font.family: Kl.bodyFont
    font.pixelSize: Math.round(size * (scaled ? Kl.textScale : 1)) // whole pixels: the nearest, not the floor
}
