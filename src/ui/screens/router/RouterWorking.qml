import QtQuick
import Korvalink

// An installation or removal under way: its stage, and the promise that the home stays online.
Column {
    id: root
    required property RouterController router
    spacing: 14

    Glass {
        width: parent.width
        height: stage.implicitHeight + 32
        Accessible.role: Accessible.StaticText
        Accessible.name: root.router.progress
        Row {
            id: stage
            width: parent.width
            spacing: 12
            Spinner { size: 18; anchors.verticalCenter: parent.verticalCenter }
            KlText {
                width: parent.width - 30
                text: root.router.progress
                color: Kl.text
                size: 15
                wrapMode: Text.WordWrap
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    RouterText {
        text: "Не закрывайте приложение. Если что-то пойдёт не так, роутер сам вернёт всё как было — дом не останется без интернета."
    }
}
