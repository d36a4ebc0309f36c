import QtQuick
import QtTest
import Korvalink

// The scroller brings the focused control into view, and with it the card that holds it
// when the card fits: Shift+Tab onto a slider shows the count above it too.
Item {
    width: 300
    height: 200

    KlScroller {
        id: scroller
        anchors.fill: parent
        contentHeight: content.height
        Column {
            id: content
            width: scroller.width
            Item { width: 1; height: 400 }
            Glass {
                id: card
                width: parent.width
                height: 140
                Pressable { id: inCard; y: 90; handler: () => {}; Rectangle { width: 80; height: 20 } }
            }
            Item { width: 1; height: 400 }
            Pressable { id: below; handler: () => {}; Rectangle { width: 80; height: 20 } }
        }
    }

    TestCase {
        name: "Scroller"
        when: windowShown

        function test_aControlInACardBringsTheWholeCard() {
            below.forceActiveFocus(Qt.TabFocusReason)
            verify(scroller.contentY > 700)
            inCard.forceActiveFocus(Qt.BacktabFocusReason)
            const cardTop = card.mapToItem(scroller.contentItem, 0, 0).y
            verify(scroller.contentY <= cardTop, "the card's top is in view")
            verify(scroller.contentY + scroller.height >= cardTop + card.height, "and its bottom")
        }
    }
}
