pragma Singleton
import QtQuick
import Korvalink

// The house constants, the reduced-motion test and the toast channel.
QtObject {
    // The house colours, from the one table the C++ painting reads too.
    readonly property var house: KlRules.palette()
    readonly property color background: house.background
    readonly property color accent: house.accent
    readonly property color accentEnd: house.accentEnd
    readonly property color telegram: house.telegram
    readonly property color telegramEnd: house.telegramEnd
    readonly property color text: house.text
    readonly property color dim: house.dim
    readonly property color muted: house.muted
    readonly property color hairline: house.hairline
    readonly property color green: house.green
    readonly property color amber: house.amber
    readonly property color red: house.red
    readonly property color focusRing: house.focusRing
    readonly property color hintBlue: house.hintBlue
    readonly property color toastFill: house.toastFill
    readonly property color connectedTint: house.connectedTint
    // Cubic Bézier (0.22, 1.0, 0.36, 1.0) as an easing curve.
    readonly property var curve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0]

    readonly property bool calm: Motion.calm
    // The window widths where the layout changes: a side rail from `wideFrom`, the television
    // layout from `tvFrom`.
    readonly property int wideFrom: 900
    readonly property int tvFrom: 1600
    // Text scale of the screen shown now: tvTextScaler in the shell's television layout, else 1.
    // Sizes the television layout sets on its own (the caption, the remedy) are not scaled again.
    property real textScale: 1
    readonly property string bodyFont: "Inter"
    readonly property string headFont: "Unbounded"
    readonly property string monoFont: "JetBrains Mono"
    // Flags and symbols such as the lightning: without it they may come out as black glyphs.
    readonly property string emojiFont: Qt.platform.os === "osx" ? "Apple Color Emoji" : "Noto Color Emoji"

    // The house glow for KlGlow: one shadow of the colour at `alpha`, 18 down, blur 50, spread -12.
    function glow(colour, alpha) {
        return { color: colour, alpha: alpha, offsetY: 18, blur: 50, spread: -12 }
    }

    function withAlpha(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha)
    }

    // Asks a question in the shell's modal dialog; `answer(true)` after the action, `answer(false)`
    // after "Отмена", Escape or a tap outside.
    signal confirmRequested(string title, string text, string action, bool danger, var answer)
    function confirm(title, text, action, danger, answer) { confirmRequested(title, text, action, danger, answer) }

    // Asks for the six-digit code of a device to approve; `answer(code)` with the text entered,
    // `answer(null)` when cancelled.
    signal deviceCodeRequested(var answer)
    function askDeviceCode(answer) { deviceCodeRequested(answer) }

    // Opens the home-router page over the tabs.
    signal routerRequested()
    function openRouter() { routerRequested() }

    signal toastRequested(string text)
    // Where toasts float, in window coordinates: centred on the area, their bottom on its
    // bottom. The shell gives its content column above the bottom bar; empty: the window.
    property rect toastArea: Qt.rect(0, 0, 0, 0)
    // Replaces the toast shown now, if any.
    function toast(text) { toastRequested(text) }
    // A screen's toast, shown only while the screen is current: one that is fading out (a
    // session ended by the very answer the toast is about) says nothing.
    function toastFrom(screen, text) {
        if (screen && screen.enabled)
            toastRequested(text)
    }
}
