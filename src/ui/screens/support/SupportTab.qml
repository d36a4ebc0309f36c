pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Korvalink

// The conversation with support: the messages, the optional error report, and the input.
FocusScope {
    id: root
    readonly property AppState appState: AppScope.state
    // The conversation: a list of text, fromUser and items, with busy while an answer is awaited.
    property var chat: appState ? appState.support : null

    SupportController {
        id: support
        state: root.appState
        onToastRequested: text => Kl.toastFrom(root, text)
        onDraftArrived: (text, send) => {
            input.text = text
            if (send)
                root.send()
        }
    }

    function send() {
        if (support.send(input.text))
            input.text = ""
    }
    Connections {
        target: root.chat
        ignoreUnknownSignals: true
        function onConversationReset() { input.text = "" }
    }

    Item {
        id: header
        x: 20
        y: 16
        width: root.width - 40
        height: 40
        KlText {
            anchors.left: parent.left
            text: "Поддержка"
            color: Kl.text
            font.family: Kl.headFont
            font.bold: true
            size: 28
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        StatusPill { text: "Онлайн"; tone: Kl.green; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
    }

    Flickable {
        id: conversation
        objectName: "conversation"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: attachRow.top
        anchors.bottomMargin: 8
        x: 20
        width: root.width - 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentHeight: messages.implicitHeight
        readonly property int count: root.chat ? root.chat.count : 0

        Column {
            id: messages
            width: conversation.width
            spacing: 10
            bottomPadding: 36 // room for the glow of a button in the last message
            Repeater {
                model: root.chat
                delegate: Reveal {
                    id: entry
                    required property string text
                    required property bool fromUser
                    required property var items
                    width: messages.width
                    height: bubble.height
                    ChatBubble {
                        id: bubble
                        width: entry.width
                        text: entry.text
                        fromUser: entry.fromUser
                        items: entry.items
                        maxWidth: Math.min(520, root.Window.width * 0.78)
                        onCopyRequested: link => support.copy(link)
                        onHumanRequested: url => support.openHuman(url)
                    }
                }
            }
            TypingBubble { visible: root.chat !== null && root.chat.busy }
        }
        // The view follows the conversation while the user is at its end: every new message,
        // and every growth after it (rows still being laid out, the typing bubble, an answer's
        // attachments), brings the end into view. Scrolling back stops following until the user
        // returns to the end or a new message arrives.
        property bool following: true
        onCountChanged: {
            following = true
            scrollSoon.restart()
        }
        onContentHeightChanged: if (following) scrollSoon.restart()
        onHeightChanged: if (following) scrollSoon.restart()
        onMovementStarted: {
            following = false
            scroll.stop() // the user's hand wins over the follow
        }
        onMovementEnded: following = contentY >= contentHeight - height - 24
        Timer { id: scrollSoon; interval: 0; onTriggered: conversation.toEnd() } // after the layout
        function toEnd() {
            const end = Math.max(0, contentHeight - height)
            if (Math.abs(contentY - end) < 1 && !scroll.running)
                return
            scroll.to = end
            scroll.restart()
        }
        NumberAnimation {
            id: scroll
            target: conversation
            property: "contentY"
            duration: 450
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Kl.curve
        }
    }

    Pressable {
        id: attachRow
        anchors.bottom: inputRow.top
        anchors.bottomMargin: visible ? 10 : 0
        x: 20
        width: root.width - 40
        height: visible ? attachLine.implicitHeight + 8 : 0
        visible: support.reportLines > 0
        radius: 10
        handler: () => support.attach = !support.attach
        text: "Приложить отчёт об ошибках программы к сообщению"
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: support.attach
        Row {
            id: attachLine
            y: 4
            spacing: 10
            Rectangle {
                width: 20
                height: 20
                radius: 6
                color: support.attach ? Kl.accent : "transparent"
                border.width: support.attach ? 0 : 1.5
                border.color: Kl.dim
                anchors.verticalCenter: parent.verticalCenter
                KlIcon { anchors.centerIn: parent; visible: support.attach; name: "check"; size: 16; color: "white" }
            }
            KlText {
                width: attachRow.width - 30
                text: "Приложить отчёт об ошибках (" + support.reportLines + ") — без ссылок и ключей"
                color: Kl.dim
                size: 13
                wrapMode: Text.WordWrap
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Row {
        id: inputRow
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.Window.width >= Kl.wideFrom ? 20 : 96
        x: 20
        width: root.width - 40
        spacing: 10
        Rectangle {
            width: inputRow.width - 58
            height: Math.min(input.lineHeightPx * 4, Math.max(input.lineHeightPx, input.contentHeight)) + 26
            radius: 22
            color: "#47000000"
            border.width: input.activeFocus ? 1.5 : 1
            border.color: input.activeFocus ? Kl.accent : "#1AFFFFFF"
            anchors.bottom: parent.bottom
            Flickable {
                id: inputScroll
                x: 16
                y: 13
                width: parent.width - 32
                height: parent.height - 26
                contentHeight: input.contentHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                TextEdit {
                    id: input
                    objectName: "supportInput"
                    textFormat: TextEdit.PlainText
                    readonly property real lineHeightPx: Math.ceil(font.pixelSize * 1.3)
                    width: inputScroll.width
                    focus: true
                    wrapMode: TextEdit.Wrap
                    color: Kl.text
                    selectionColor: "#554F7CFF"
                    selectByMouse: true
                    font.family: Kl.bodyFont
                    font.pixelSize: 16 * Kl.textScale
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Сообщение в поддержку"
                    // Tab and Shift+Tab leave the field, as from any other field; a message
                    // never holds a tab character typed by accident.
                    activeFocusOnTab: true
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    // Enter sends; Shift+Enter starts a new line.
                    Keys.onReturnPressed: event => {
                        if (event.modifiers & Qt.ShiftModifier)
                            event.accepted = false
                        else
                            root.send()
                    }
                    onCursorRectangleChanged: {
                        if (cursorRectangle.y < inputScroll.contentY)
                            inputScroll.contentY = cursorRectangle.y
                        else if (cursorRectangle.y + cursorRectangle.height > inputScroll.contentY + inputScroll.height)
                            inputScroll.contentY = cursorRectangle.y + cursorRectangle.height - inputScroll.height
                    }
                    KlText {
                        visible: input.text === ""
                        text: "Напишите сообщение…"
                        color: Kl.muted
                        size: 16 // as the input
                    }
                }
            }
        }
        Pressable {
            width: 48
            height: 48
            circle: true
            radius: 24
            anchors.bottom: parent.bottom
            handler: () => root.send()
            text: "Отправить"
            Accessible.name: text
            Rectangle {
                width: 48
                height: 48
                radius: 24
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Kl.accent }
                    GradientStop { position: 1; color: Kl.accentEnd }
                }
                KlIcon { anchors.centerIn: parent; name: "up"; size: 22; color: "white" }
            }
        }
    }
}
