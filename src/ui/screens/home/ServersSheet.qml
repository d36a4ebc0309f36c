pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The server chooser: a bottom sheet, or a centred dialog in the television layout; a modal
// layer over the whole shell that Escape, a tap outside or a choice closes. The keyboard stays
// inside while it is open (the shell makes everything under it inert), starts on the chosen
// row, and goes back to whatever opened it.
FocusScope {
    id: root
    property bool dialog: false
    property bool opened: false
    property Item opener: null
    // How the keyboard moves inside: with the focus ring when a keyboard opened the chooser,
    // without it after a click or a screen reader.
    property int focusReason: Qt.TabFocusReason
    readonly property AppState appState: AppScope.state
    readonly property CountryListModel countries: appState ? appState.catalogue.countries : automaticOnly
    CountryListModel { id: automaticOnly }

    // `from`: the control to give the keyboard back to, also when a screen reader opened the
    // chooser without moving the focus there.
    function open(from) {
        opener = from
        const keyboard = from && (from.visualFocus === true || (from.pressable ? from.pressable.visualFocus === true : false))
        focusReason = keyboard ? Qt.TabFocusReason : Qt.OtherFocusReason
        opened = true
        focusRow(countries.rowOf(appState ? appState.connection.serverId : ""), 0, focusReason)
    }
    // Moves the keyboard to the next working row from `from` in direction `step` (0: that row
    // itself when it works), wrapping round: Tab and the arrows never leave the list.
    function focusRow(from, step, reason) {
        const n = list.count
        for (let k = step === 0 ? 0 : 1; k <= n; ++k) {
            const i = (((from + (step === 0 ? 1 : step) * k) % n) + n) % n
            const row = list.itemAtIndex(i)
            if (row && row.works) {
                list.currentIndex = i
                if (row.card.activeFocus)
                    row.card.focus = false // so the new reason (and its ring) takes effect
                row.card.forceActiveFocus(reason === undefined ? Qt.TabFocusReason : reason)
                return
            }
        }
        list.forceActiveFocus()
    }
    function close() {
        if (!opened)
            return
        opened = false
        const back = opener
        opener = null
        // After the shell has made the layer under the chooser live again.
        const reason = focusReason
        Qt.callLater(() => { if (back && back.visible) back.forceActiveFocus(reason) })
    }

    visible: opacity > 0
    opacity: opened ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Keys.onEscapePressed: close()
    Accessible.role: Accessible.Dialog
    Accessible.name: "Выберите страну"

    Rectangle {
        anchors.fill: parent
        color: root.dialog ? "#B3000000" : "#80000000"
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    Rectangle {
        id: panel
        width: root.dialog ? Math.min(900, root.width - 40) : root.width
        height: Math.min(sheet.implicitHeight, root.height * 0.8)
        x: (root.width - width) / 2
        y: root.dialog ? (root.height - height) / 2 : root.height - height + (root.opened ? 0 : 40)
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        radius: 32
        border.width: root.dialog ? 1 : 0
        border.color: Kl.hairline
        gradient: Gradient {
            GradientStop { position: 0; color: "#11163A" }
            GradientStop { position: 1; color: "#0A0E22" }
        }
        MouseArea { anchors.fill: parent } // taps on the panel stay on the panel
        // A sheet is square at the bottom and edged only along the top.
        Rectangle {
            visible: !root.dialog
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: "#0A0E22"
        }
        Item {
            visible: !root.dialog
            width: parent.width
            height: parent.radius
            clip: true
            Rectangle {
                width: panel.width
                height: panel.height
                radius: panel.radius
                color: "transparent"
                border.width: 1
                border.color: Kl.hairline
            }
        }

    Column {
        id: sheet
        topPadding: root.dialog ? 26 : 12
        leftPadding: 20
        rightPadding: 20
        bottomPadding: 20
        spacing: 0

        Rectangle {
            visible: !root.dialog
            width: 40; height: 4; radius: 4
            color: Kl.hairline
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Item { visible: !root.dialog; width: 1; height: 18 }
        KlText {
            text: "Выберите страну"
            color: Kl.text
            font.family: Kl.headFont
            font.bold: true
            size: 22
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 16 }
        // The list reaches a little past the sheet's padding so the keyboard focus ring and its
        // 1.03 scale are not cut by the list's clip.
        Item {
            width: panel.width - 40
            height: list.height - 8
            ListView {
                id: list
                readonly property real focusRoom: 14
                x: -focusRoom
                y: -4
                width: parent.width + 2 * focusRoom
                height: Math.min(contentHeight + 8, root.height * 0.8 - 112)
                leftMargin: focusRoom
                rightMargin: focusRoom
                topMargin: 4
                bottomMargin: 4
                clip: true
                interactive: contentHeight + 8 > height
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                focus: true
                Keys.onTabPressed: root.focusRow(currentIndex, 1)
                Keys.onDownPressed: root.focusRow(currentIndex, 1)
                Keys.onBacktabPressed: root.focusRow(currentIndex, -1)
                Keys.onUpPressed: root.focusRow(currentIndex, -1)
                model: root.countries
                delegate: Item {
                    id: rowItem
                    required property int index
                    required property string serverId
                    required property string flag
                    required property string name
                    required property string subtitle
                    required property var pingClass
                    required property bool works
                    required property bool selected
                    readonly property alias card: card
                    width: list.width - 2 * list.focusRoom
                    height: card.height + 10
                    Reveal {
                        delay: Math.max(0, rowItem.index - 1) * 40
                        width: parent.width
                        height: card.height
                        Glass {
                            id: card
                            tabStop: false
                            width: rowItem.width
                            height: line.implicitHeight + 28
                            padding: 0
                            selected: rowItem.selected
                            opacity: rowItem.works ? 1 : 0.45
                            handler: rowItem.works ? () => { root.appState.requestSelectServer(rowItem.serverId); root.close() } : null
                            onActiveFocusChanged: if (activeFocus) list.currentIndex = rowItem.index // a click
                            Accessible.name: rowItem.name
                            Accessible.description: rowItem.subtitle + (rowItem.works && rowItem.pingClass ? ", " + rowItem.pingClass.label.toLowerCase() : "")
                            Row {
                                id: line
                                x: 16
                                y: 14
                                width: card.width - 32
                                spacing: 0
                                // One column for every flag, the lightning of "Автовыбор" included, so
                                // the names line up.
                                KlText {
                                    id: flag
                                    width: Math.ceil(32 * Kl.textScale)
                                    horizontalAlignment: Text.AlignHCenter
                                    text: rowItem.flag
                                    font.family: Kl.emojiFont
                                    size: 26
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Item { width: 14; height: 1 }
                                Column {
                                    width: line.width - flag.width - 14 - (bars.visible ? bars.width + 12 : 0) - 36
                                    anchors.verticalCenter: parent.verticalCenter
                                    KlText {
                                        width: parent.width
                                        text: rowItem.name
                                        color: Kl.text
                                        font.bold: true
                                        size: 17
                                        elide: Text.ElideRight
                                    }
                                    KlText {
                                        width: parent.width
                                        text: rowItem.subtitle
                                        color: Kl.dim
                                        size: 13
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                    }
                                }
                                PingBars {
                                    id: bars
                                    visible: !!rowItem.pingClass
                                    speed: rowItem.pingClass
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Item { width: 12; height: 1 }
                                KlIcon {
                                    name: "check"
                                    color: Kl.accent
                                    size: 22
                                    opacity: card.selected ? 1 : 0
                                    Behavior on opacity { NumberAnimation { duration: 250 } }
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
}
