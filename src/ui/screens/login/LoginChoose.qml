import QtQuick
import Korvalink

// The welcome page: Telegram first, the personal link, and the other ways folded away.
LoginPage {
    id: page
    OrbitHero { anchors.horizontalCenter: parent.horizontalCenter }
    Gap { size: 8 }
    Reveal { delay: 80; width: parent.width; height: welcome.implicitHeight
        LoginTitle { id: welcome; text: "Добро пожаловать"; size: 28 } }
    Gap { size: 8 }
    Reveal { delay: 140; width: parent.width; height: intro.implicitHeight
        LoginNote { id: intro; text: "Войдите, чтобы подключить VPN.\nПробные дни — бесплатно и без карты." } }
    KlText {
        width: parent.width
        visible: text !== ""
        topPadding: 14
        text: page.screen.appState ? page.screen.appState.session.signedOutNotice : ""
        color: Kl.amber
        size: 13
        font.weight: Font.Medium
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }
    Gap { size: 24 }
    Reveal { delay: 200; width: parent.width; height: 52
        KlButton { width: parent.width; kind: "telegram"; icon: "plane"; label: "Войти через Telegram"
            loading: page.login.busy; autofocus: true; focus: true; handler: () => page.login.startDeviceLogin(false) } }
    Gap { size: 10 }
    Reveal { delay: 230; width: parent.width; height: 52
        KlButton { width: parent.width; kind: "ghost"; icon: "link"; label: "Войти по личной ссылке"
            handler: () => page.login.mode = LoginController.Link } }
    Gap { size: 14 }
    Reveal { delay: 260; width: parent.width; height: other.implicitHeight
        Pressable {
            id: other
            anchors.horizontalCenter: parent.horizontalCenter
            radius: 10
            text: "Другой способ входа"
            Accessible.name: "Другой способ входа"
            Accessible.description: page.login.otherWaysOpen ? "Открыто" : "Закрыто" // Qt 6.4 has no expanded state
            handler: () => page.login.otherWaysOpen = !page.login.otherWaysOpen
            Row {
                spacing: 6
                padding: 6
                KlText { text: "Другой способ"; color: Kl.dim; size: 15 }
                KlIcon { name: "chevron"; size: 18; color: Kl.dim; rotation: page.login.otherWaysOpen ? 180 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    Behavior on rotation { NumberAnimation { duration: 250 } } }
            }
        }
    }
    Item {
        width: parent.width
        height: page.login.otherWaysOpen ? ways.implicitHeight + 10 : 0
        clip: true
        Behavior on height { NumberAnimation { duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        Column {
            id: ways
            y: 10
            width: parent.width
            spacing: 10
            visible: parent.height > 0
            KlButton { width: parent.width; kind: "ghost"; icon: "phone"; label: "По номеру телефона"
                handler: () => page.login.mode = LoginController.Phone }
            KlButton { width: parent.width; kind: "ghost"; icon: "tv"; label: "Это телевизор — войти по коду"
                handler: () => page.login.startDeviceLogin(true) }
        }
    }
}
