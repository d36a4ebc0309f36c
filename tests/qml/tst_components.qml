import QtQuick
import QtTest
import Korvalink

Item {
    id: scene
    width: 600
    height: 600

    property int taps: 0

    KlButton {
        id: disabledButton
        y: 0
        width: 200
        label: "Без действия"
    }
    KlButton {
        id: loadingButton
        y: 70
        width: 200
        label: "Загрузка"
        loading: true
        handler: () => scene.taps++
    }
    KlButton {
        id: liveButton
        y: 140
        width: 200
        label: "Нажми"
        handler: () => scene.taps++
    }
    Pressable {
        id: pressable
        y: 210
        handler: () => scene.taps++
        Rectangle { width: 80; height: 40 }
    }
    Pressable {
        id: clickFocused
        y: 260
        focusPolicy: Qt.ClickFocus
        handler: () => scene.taps++
        Rectangle { width: 80; height: 30 }
    }
    Flickable {
        id: flick
        x: 300
        width: 100
        height: 100
        contentHeight: 400
        Pressable {
            id: inFlick
            handler: () => scene.taps++
            Rectangle { width: 100; height: 400 }
        }
    }
    Flickable {
        id: sliderList
        x: 300
        y: 120
        width: 222
        height: 100
        contentHeight: 400
        KlSlider {
            id: slider
            width: 222 // a travel of 200 for the handle's centre
            from: 1
            to: 5
            stepSize: 1
            property int moves: 0
            onMoved: moves++
        }
    }
    KlSlider { id: lateRange; visible: false; from: 1; to: 5; value: 4 } // above the default range
    Component {
        id: revealComponent
        Reveal {
            y: 300
            delay: 120
            Rectangle { width: 20; height: 20 }
        }
    }
    Avatar { id: avatar; name: "  анна   мария "; seed: -8 }
    ConfirmDialog { id: question; anchors.fill: parent; z: 10 }

    TestCase {
        name: "Components"
        when: windowShown

        function init() {
            scene.taps = 0
            sliderList.cancelFlick()
            sliderList.contentY = 0
        }

        function test_buttonWithoutHandlerOrLoadingIgnoresClickAndKeys() {
            compare(disabledButton.opacity, 0.5)
            compare(loadingButton.opacity, 1)
            for (const button of [disabledButton, loadingButton]) {
                mouseClick(button)
                button.pressable.forceActiveFocus()
                keyClick(Qt.Key_Return)
                keyClick(Qt.Key_Space)
            }
            compare(scene.taps, 0)
        }

        function test_buttonRunsItsHandlerOncePerActivation() {
            mouseClick(liveButton)
            liveButton.pressable.forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            compare(scene.taps, 3)
        }

        function test_tabShowsTheRingAndEnlarges() {
            liveButton.pressable.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(pressable.activeFocus)
            verify(pressable.visualFocus)
            tryCompare(pressable, "faceScale", 1.03, 1000)
            keyClick(Qt.Key_Return)
            compare(scene.taps, 1)
        }

        function test_aPressLetGoOutsideOrInterruptedIsNoClick() {
            mousePress(pressable, 10, 10)
            verify(pressable.pressed)
            verify(pressable.activeFocus, "a click focuses")
            verify(!pressable.visualFocus, "without the keyboard ring")
            mouseMove(pressable, 200, 10)
            verify(!pressable.pressed, "pressed only while over it")
            mouseRelease(pressable, 200, 10)
            mousePress(pressable, 10, 10)
            mouseRelease(pressable, 200, 10) // no move in between
            compare(scene.taps, 0)

            keyPress(Qt.Key_Space)
            verify(pressable.pressed)
            liveButton.pressable.forceActiveFocus(Qt.TabFocusReason)
            verify(!pressable.pressed, "losing the focus lets go")
            keyRelease(Qt.Key_Space)
            compare(scene.taps, 0)
        }

        function test_aQuestionWearsTheRingOnlyWhenTheKeyboardOpenedIt() {
            const cancel = question.cancelButton.pressable
            for (const keyboard of [false, true]) {
                if (keyboard) {
                    liveButton.pressable.forceActiveFocus(Qt.TabFocusReason)
                    keyClick(Qt.Key_Tab)
                } else
                    mouseClick(pressable)
                question.ask("Отключить «iPhone»?", "", "Отключить", true, null)
                verify(cancel.activeFocus)
                compare(cancel.visualFocus, keyboard, "ring when opened by " + (keyboard ? "keyboard" : "pointer"))
                keyClick(Qt.Key_Escape)
                tryVerify(() => pressable.activeFocus, 1000, "back where it was opened from")
                tryVerify(() => !question.visible)
                compare(pressable.visualFocus, keyboard)
            }
            scene.taps = 0
        }

        function test_clickFocusIsNoTabStop() {
            liveButton.pressable.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(pressable.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(!clickFocused.activeFocus, "Tab passes it by")
            mouseClick(clickFocused)
            verify(clickFocused.activeFocus)
            compare(scene.taps, 1)
        }

        function test_aDragOverAListScrollsItInsteadOfClicking() {
            mousePress(inFlick, 50, 80)
            for (let y = 70; y >= 10; y -= 10)
                mouseMove(inFlick, 50, y)
            mouseRelease(inFlick, 50, 10)
            verify(flick.contentY > 0, "the list moved")
            verify(!inFlick.pressed)
            compare(scene.taps, 0)
        }

        function test_sliderStepsWhereTheUserPutsIt() {
            compare(lateRange.value, 4, "kept once the range arrives")
            slider.moves = 0
            slider.value = 9
            compare(slider.value, 5, "kept in range")
            slider.value = 2
            compare(slider.moves, 0, "a value from outside is no move")
            compare(slider.position, 0.25)

            mouseClick(slider, 11 + 200 * 0.8, 16) // nearest step: 4
            compare(slider.value, 4)
            compare(slider.moves, 1)
            verify(slider.activeFocus && !slider.visualFocus)

            mousePress(slider, 11 + 200, 16)
            for (let x = 11 + 190; x >= 11; x -= 20)
                mouseMove(slider, x, 16)
            compare(slider.value, 1, "followed the drag")
            mouseRelease(slider, 11, 16)
            const dragged = slider.moves
            verify(dragged > 1)

            keyClick(Qt.Key_Left)
            compare(slider.moves, dragged, "nothing below the start")
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            compare(slider.value, 3)
            compare(slider.moves, dragged + 2)
        }

        function test_aVerticalDragOverASliderScrollsTheList() {
            slider.value = 2
            mousePress(slider, 111, 20)
            for (let y = 10; y >= -60; y -= 10)
                mouseMove(slider, 111, y)
            mouseRelease(slider, 111, -60)
            verify(sliderList.contentY > 0, "the list moved")
            compare(slider.value, 2)
        }

        function test_revealWaitsForItsDelayThenRises() {
            const reveal = createTemporaryObject(revealComponent, scene)
            compare(reveal.progress, 0)
            wait(80)
            compare(reveal.progress, 0)
            tryCompare(reveal, "progress", 1, 1500)
            // A kept tab shown again: the card stays as it is, no second appearance.
            reveal.visible = false
            reveal.visible = true
            wait(200)
            compare(reveal.progress, 1)
        }

        function test_revealWaitsUntilItIsFirstShown() {
            const reveal = createTemporaryObject(revealComponent, scene, { visible: false })
            wait(300)
            compare(reveal.progress, 0)
            verify(!reveal.played)
            reveal.visible = true
            tryCompare(reveal, "progress", 1, 1500)
        }

        function test_avatarInitialsAndColours() {
            compare(avatar.initials, "АМ")
            compare(String(avatar.colors.top), "#ffcd6a")
        }
    }
}
