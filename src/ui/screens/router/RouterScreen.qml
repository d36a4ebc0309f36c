import QtQuick
import Korvalink

// The home router: find it, judge it, put the VPN on it with a self-undoing trial, take it
// off again, and keep it with the add-on. A page over the tabs; "Назад" returns to them.
FocusScope {
    id: root
    property bool opened: false
    readonly property AppState appState: AppScope.state
    signal closed()

    function open() {
        opened = true
        back.forceActiveFocus()
    }
    function close() {
        opened = false
        form.clear() // the password goes with the page
        closed()
    }

    visible: opened
    Keys.onEscapePressed: close()

    RouterController {
        id: controller
        state: root.appState
        onToastRequested: text => Kl.toastFrom(root, text)
        onCloseRequested: root.close()
    }

    Rectangle {
        anchors.fill: parent
        color: Kl.background
        MouseArea { anchors.fill: parent } // the tabs below are out of reach
    }
    AuroraBackground { anchors.fill: parent }

    Item {
        id: titleBar
        width: parent.width
        height: 56 * Kl.textScale
        Pressable {
            id: back
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            radius: 12
            handler: () => root.close()
            Accessible.name: "Назад"
            Item {
                width: 40 * Kl.textScale
                height: width
                KlIcon { anchors.centerIn: parent; name: "chevron"; size: 22 * Kl.textScale; color: Kl.text; rotation: 90 }
            }
        }
        KlText {
            anchors.centerIn: parent
            text: "VPN на роутер"
            color: Kl.text
            font.bold: true
            size: 17
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    KlScroller {
        id: scroller
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 40

        Column {
            id: column
            // A line as long in words at every text scale.
            width: Math.min(560 * Kl.textScale, scroller.width - 40)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 14

            RouterText {
                text: "VPN на роутере защищает весь дом: телефоны, телевизор, приставку — без приложения на каждом."
                color: Kl.text
            }

            RouterIntro {
                visible: controller.step === RouterController.Intro || controller.step === RouterController.Probing
                width: parent.width
                router: controller
            }
            RouterVerdict {
                visible: controller.step === RouterController.Result
                width: parent.width
                router: controller
            }
            RouterInstallForm {
                id: form
                visible: controller.step === RouterController.Result && controller.verdict === RouterController.Install
                    && !controller.subscriptionOffer
                width: parent.width
                router: controller
            }
            RouterWorking {
                visible: controller.step === RouterController.Working
                width: parent.width
                router: controller
            }
            RouterDone {
                visible: controller.step === RouterController.Done
                width: parent.width
                router: controller
            }
        }
    }
}
