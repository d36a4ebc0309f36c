import QtQuick
import QtTest
import Korvalink

// The support conversation follows itself: however long it grows, the newest message, its
// answer and the typing bubble come into view.
Item {
    id: scene
    width: 420
    height: 600

    ListModel {
        id: chat
        property bool busy: false
    }
    SupportTab {
        id: tab
        anchors.fill: parent
        chat: chat
    }

    TestCase {
        name: "SupportFollow"
        when: windowShown

        function atEnd(view) {
            return view.contentHeight > view.height && Math.abs(view.contentY - (view.contentHeight - view.height)) < 1
        }

        function test_theNewestExchangeIsAlwaysInView() {
            const view = findChild(tab, "conversation")
            verify(view)
            for (let i = 1; i <= 12; ++i) {
                chat.append({ text: "Вопрос номер " + i, fromUser: true, items: [] })
                chat.busy = true
                if (i > 3)
                    tryVerify(() => atEnd(view), 2000, "the typing bubble after message " + i + " is out of view")
                chat.append({ text: "Ответ номер " + i + ". " + "Подробности ответа. ".repeat(i % 4 * 6),
                              fromUser: false, items: [] })
                chat.busy = false
                if (i > 3)
                    tryVerify(() => atEnd(view), 2000, "the answer to message " + i + " is out of view")
            }
        }

        function test_scrollingBackStopsFollowingUntilTheNextMessage() {
            const view = findChild(tab, "conversation")
            for (let i = chat.count; i < 20; ++i)
                chat.append({ text: "Сообщение " + i + ". " + "Текст. ".repeat(10), fromUser: i % 2 === 0, items: [] })
            tryVerify(() => atEnd(view), 2000)
            mouseWheel(view, view.width / 2, view.height / 2, 0, 360) // the wheel, up
            tryVerify(() => !view.moving && !view.flicking, 3000)
            const readingAt = view.contentY
            verify(!atEnd(view))
            chat.busy = true
            wait(600)
            compare(view.contentY, readingAt)
            chat.append({ text: "Новый ответ", fromUser: false, items: [] })
            chat.busy = false
            tryVerify(() => atEnd(view), 2000)
        }
    }
}
