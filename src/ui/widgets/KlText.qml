import QtQuick

// The house text: plain text, whatever it holds. Words from the service, the network or the
// user never become markup, nor fetch the images markup would name; a text the program marks
// up itself says so with a textFormat of its own.
Text {
    textFormat: Text.PlainText
}
