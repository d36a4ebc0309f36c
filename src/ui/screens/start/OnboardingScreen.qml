pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// One page: the pulsing bolt, the promise, and "Начать".
AuroraBackground {
    id: root
    energy: 0
    tint: Kl.accent
    readonly property bool wide: width >= Kl.wideFrom
    readonly property bool low: height < 760
    readonly property real hero: low ? (wide ? 130 : 120) : (wide ? 220 : 170)

    FrameClockItem {
        id: clock
        fps: 20
        active: !Kl.calm && root.visible
    }
    readonly property real phase: Kl.calm ? 0 : (clock.value / 4) % 1

    Flickable {
        id: scroller
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: footer.top
        contentHeight: Math.max(height, upper.implicitHeight)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: upper
            width: Math.min(root.wide ? 720 : 520, scroller.width - 40)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (scroller.height - implicitHeight) / 2)
            spacing: root.low ? 8 : 20

            Reveal {
                delay: 0
                width: root.hero * 1.7
                height: root.hero * 1.7
                anchors.horizontalCenter: parent.horizontalCenter
                Item {
                    width: root.hero * 1.7
                    height: root.hero * 1.7
                    Repeater {
                        model: [0, 0.5]
                        delegate: Rectangle {
                            required property real modelData
                            readonly property real t: (modelData + root.phase) % 1
                            anchors.centerIn: parent
                            width: root.hero * (1 + 0.7 * t)
                            height: width
                            radius: width / 2
                            color: "transparent"
                            border.width: 1.5
                            border.color: Kl.accent
                            opacity: 0.35 * (1 - t)
                        }
                    }
                    KlGlow {
                        anchors.centerIn: parent
                        width: root.hero + 180; height: width
                        shapeWidth: root.hero; shapeHeight: root.hero
                        radius: root.hero / 2; blur: 70; spread: -14; offsetY: 0
                        color: Kl.accent; alpha: 0.55
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: root.hero; height: width; radius: width / 2
                        color: "#0BFFFFFF"
                        border.width: 1
                        border.color: Kl.hairline
                    }
                    KlEmoji {
                        anchors.centerIn: parent
                        name: "bolt"
                        size: root.hero * 0.62
                        Accessible.ignored: true
                    }
                }
            }
            Reveal {
                delay: 120
                width: parent.width
                height: headline.implicitHeight
                BrandText {
                    id: headline
                    width: parent.width
                    text: "Интернет без границ в\u00A0одно\u00A0нажатие"
                    horizontalAlignment: Text.AlignHCenter
                    lineHeight: 1.2
                    font.family: Kl.headFont
                    font.weight: Font.ExtraBold
                    font.pixelSize: root.low ? (root.wide ? 32 : 22) : (root.wide ? 44 : 26)
                    Accessible.role: Accessible.Heading
                }
            }
        }
    }

    Reveal {
        id: footer
        delay: 240
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.wide ? 720 : 520, root.width - 40)
        height: start.height
        KlButton {
            id: start
            width: parent.width
            label: "Начать"
            autofocus: true
            focus: true
            buttonHeight: root.wide ? 72 : 56
            labelSize: root.wide ? 22 : 18
            handler: () => AppScope.state.finishOnboarding()
        }
    }
}
