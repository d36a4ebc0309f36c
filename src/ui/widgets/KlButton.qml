import QtQuick
import Korvalink

// The house button: primary, ghost or telegram. Without a handler it is dimmed and inert;
// loading shows a spinner and ignores taps at full opacity.
FocusScope {
    id: root

    property string label
    property var handler: null
    property string kind: "primary"
    property string icon: ""
    property bool loading: false
    property real buttonHeight: 52
    property real labelSize: 16
    property bool autofocus: false
    // Grows with the screen's text scale; false where the layout sizes the button itself.
    property bool scaled: true
    readonly property real unit: scaled ? Kl.textScale : 1
    // Where Tab and Shift+Tab go from here; null: the window's order. On the press area itself,
    // since the focused item takes Tab before its parents see it.
    property Item tabNext: null
    property Item tabPrevious: null
    readonly property bool hasHandler: handler !== null && handler !== undefined
    // "ghost" and "danger" are outlined; "danger" speaks in red.
    readonly property bool outlined: kind === "ghost" || kind === "danger"
    readonly property alias pressable: press

    implicitWidth: 240
    implicitHeight: buttonHeight * unit
    opacity: hasHandler ? 1 : 0.5
    Behavior on opacity  {
        NumberAnimation {
            duration: 250
        }
    }

    Pressable {
        id: press
        anchors.fill: parent
        handler: root.hasHandler && !root.loading ? root.handler : null
        pressedScale: 0.97
        radius: 14
        autofocus: root.autofocus
        focus: true
        KeyNavigation.tab: root.tabNext
        KeyNavigation.backtab: root.tabPrevious
        text: root.label
        Accessible.name: root.label

        Item {
            width: root.width
            height: root.implicitHeight

            KlGlow {
                visible: !root.outlined
                anchors.centerIn: parent
                width: parent.width + 140
                height: parent.height + 140
                shapeWidth: parent.width
                shapeHeight: parent.height
                radius: 14
                color: root.kind === "telegram" ? Kl.telegram : Kl.accent
                alpha: root.kind === "telegram" ? 0.8 : 0.85
            }
            Rectangle {
                anchors.fill: parent
                radius: 14
                visible: root.outlined
                color: "transparent"
                border.width: 1
                border.color: root.kind === "danger" ? Kl.withAlpha(Kl.red, 0.5) : Kl.hairline
            }
            BrandFill {
                anchors.fill: parent
                visible: !root.outlined
                from: root.kind === "telegram" ? Kl.telegram : Kl.accent
                to: root.kind === "telegram" ? Kl.telegramEnd : Kl.accentEnd
            }
            Row {
                anchors.centerIn: parent
                spacing: 10
                opacity: root.loading ? 0 : 1
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 250
                    }
                }
                width: Math.min(implicitWidth, parent.width - 24)
                KlIcon {
                    visible: root.icon !== ""
                    name: root.icon
                    size: 20 * root.unit
                    color: root.kind === "danger" ? Kl.red : "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
                KlText {
                    text: root.label
                    color: root.kind === "danger" ? Kl.red : "white"
                    font.bold: true
                    size: root.labelSize
                    scaled: root.scaled
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, parent.parent.width - 24 - (root.icon !== "" ? 30 * root.unit : 0))
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Spinner {
                anchors.centerIn: parent
                size: 22
                stroke: 2.4
                running: root.loading
                opacity: root.loading ? 1 : 0
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 250
                    }
                }
            }
        }
    }
}
