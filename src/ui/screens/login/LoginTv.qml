import QtQuick
import Korvalink

// A television's sign-in: the QR code, the address and the code to type elsewhere.
LoginPage {
    id: page
    spacing: 0
    KlEmoji { name: "laptop"; size: 72; anchors.horizontalCenter: parent.horizontalCenter; Accessible.ignored: true }
    Gap {}
    LoginTitle { text: "Вход на телевизоре" }
    Gap { size: 8 }
    LoginNote {
        size: page.screen.tvWide ? 22 : 15
        scaled: false
        text: "Наведите камеру телефона на QR-код\nили откройте " + page.screen.webHost
            + "/tv и введите код.\nВ приложении на телефоне: «Подключить\u00A0устройство»\u00A0—\nоно найдёт это устройство рядом само"
    }
    Gap { size: 20 }
    Item {
        visible: page.login.approveUrl !== ""
        readonly property real side: page.screen.tvWide ? 300 : 190
        width: side
        height: visible ? side : 0
        anchors.horizontalCenter: parent.horizontalCenter
        KlGlow {
            anchors.centerIn: parent
            width: parent.side + 120; height: width
            shapeWidth: parent.side; shapeHeight: parent.side
            radius: 22; offsetY: 0; blur: 40; spread: -6
            color: Kl.accent; alpha: 0.6
        }
        Rectangle {
            anchors.fill: parent
            radius: 22
            color: "white"
            QrCode {
                anchors.fill: parent
                anchors.margins: 14
                text: page.login.approveUrl
                Accessible.role: Accessible.Graphic
                Accessible.name: "QR-код для входа"
            }
        }
    }
    Gap { size: 20 }
    KlText {
        width: parent.width
        visible: page.login.tvCode !== ""
        text: page.login.splitCode(page.login.tvCode)
        color: Kl.text
        font.family: Kl.monoFont
        font.weight: Font.ExtraBold
        font.letterSpacing: 6
        size: page.screen.tvWide ? 76 : 44
        scaled: false
        horizontalAlignment: Text.AlignHCenter
        Accessible.name: "Код: " + page.login.tvCode.split("").join(" ")
    }
    Gap { size: 20 }
    LoginBack { login: page.login; focus: true }
}
