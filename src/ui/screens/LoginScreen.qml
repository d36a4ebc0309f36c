import QtQuick
import Korvalink

// The sign-in screen's frame: the logo and the notice after a forced sign-out.
AuroraBackground {
    id: root
    energy: 0
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: 16
        LogoMark { size: 96; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            width: parent.width
            visible: text !== ""
            text: AppScope.state ? AppScope.state.signedOutNotice : ""
            color: Kl.amber
            font.family: Kl.bodyFont
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            text: "Вход в аккаунт"
            color: Kl.text
            font.family: Kl.headFont
            font.bold: true
            font.pixelSize: 22
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
        }
    }
}
