import QtQuick
import QtQuick.Window
import Korvalink

// The sign-in screen: one column per mode, cross-fading and rising as the mode changes, with
// the error line at the end. The state and the ways in live in LoginController.
AuroraBackground {
    id: root
    energy: 0
    readonly property AppState appState: AppScope.state
    readonly property bool tvWide: width >= 1600
    readonly property real columnWidth: Math.min(width - 48, tvWide ? 760 : width >= 900 ? 560 : 420)
    readonly property string webHost: appState ? appState.webHost : ""

    LoginController {
        id: login
        state: root.appState
    }
    // A television starts its code sign-in once the first frame is up.
    Component.onCompleted: if (appState && appState.isTelevision) Qt.callLater(() => login.startDeviceLogin(true))

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true

        Column {
            id: column
            width: root.columnWidth
            x: (scroller.width - width) / 2
            y: Math.max(0, (scroller.height - implicitHeight) / 2)
            spacing: 0

            Loader {
                id: body
                width: parent.width
                focus: true
                sourceComponent: [choose, telegramWait, phone, code, tv, link][login.mode]
                onLoaded: { item.opacity = 0; enter.restart() }
                ParallelAnimation {
                    id: enter
                    NumberAnimation { target: body.item; property: "opacity"; from: 0; to: 1; duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve }
                    NumberAnimation { target: body.item; property: "y"; from: body.item ? body.item.height * 0.04 : 0; to: 0; duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve }
                }
            }
            Item {
                width: parent.width
                height: login.errorMessage === "" ? 0 : errorText.implicitHeight + 14
                clip: true
                Behavior on height { NumberAnimation { duration: 250 } }
                Text {
                    id: errorText
                    y: 14
                    width: parent.width
                    text: login.errorMessage
                    color: Kl.red
                    font.family: Kl.bodyFont
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                    Accessible.ignored: text === "" // announced only when there is something to say
                }
            }
        }
    }

    component Title: Text {
        width: parent ? parent.width : 0
        color: Kl.text
        font.family: Kl.headFont
        font.bold: true
        font.pixelSize: 22
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component Secondary: Text {
        width: parent ? parent.width : 0
        color: Kl.dim
        font.family: Kl.bodyFont
        font.pixelSize: 15
        lineHeight: 1.3
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }
    component Gap: Item { width: 1; property real size: 12; height: size }
    component BackButton: KlButton {
        width: parent ? parent.width : 0
        kind: "ghost"
        label: "Назад"
        handler: () => login.back()
    }

    Component {
        id: choose
        Column {
            OrbitHero { anchors.horizontalCenter: parent.horizontalCenter }
            Gap { size: 8 }
            Reveal { delay: 80; width: parent.width; height: welcome.implicitHeight
                Title { id: welcome; text: "Добро пожаловать"; font.pixelSize: 28 } }
            Gap { size: 8 }
            Reveal { delay: 140; width: parent.width; height: intro.implicitHeight
                Secondary { id: intro; text: "Войдите, чтобы подключить VPN.\nПробные дни — бесплатно и без карты." } }
            Text {
                width: parent.width
                visible: text !== ""
                topPadding: 14
                text: root.appState ? root.appState.session.signedOutNotice : ""
                color: Kl.amber
                font.family: Kl.bodyFont
                font.pixelSize: 13
                font.weight: Font.Medium
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
            Gap { size: 24 }
            Reveal { delay: 200; width: parent.width; height: 52
                KlButton { width: parent.width; kind: "telegram"; icon: "plane"; label: "Войти через Telegram"
                    loading: login.busy; autofocus: true; focus: true; handler: () => login.startDeviceLogin(false) } }
            Gap { size: 10 }
            Reveal { delay: 230; width: parent.width; height: 52
                KlButton { width: parent.width; kind: "ghost"; icon: "link"; label: "Войти по личной ссылке"
                    handler: () => login.mode = LoginController.Link } }
            Gap { size: 14 }
            Reveal { delay: 260; width: parent.width; height: other.implicitHeight
                Pressable {
                    id: other
                    anchors.horizontalCenter: parent.horizontalCenter
                    radius: 10
                    text: "Другой способ входа"
                    Accessible.name: "Другой способ входа"
                    Accessible.description: login.otherWaysOpen ? "Открыто" : "Закрыто" // Qt 6.4 has no expanded state
                    handler: () => login.otherWaysOpen = !login.otherWaysOpen
                    Row {
                        spacing: 6
                        padding: 6
                        Text { text: "Другой способ"; color: Kl.dim; font.family: Kl.bodyFont; font.pixelSize: 15 }
                        KlIcon { name: "chevron"; size: 18; color: Kl.dim; rotation: login.otherWaysOpen ? 180 : 0
                            anchors.verticalCenter: parent.verticalCenter
                            Behavior on rotation { NumberAnimation { duration: 250 } } }
                    }
                }
            }
            Item {
                width: parent.width
                height: login.otherWaysOpen ? ways.implicitHeight + 10 : 0
                clip: true
                Behavior on height { NumberAnimation { duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
                Column {
                    id: ways
                    y: 10
                    width: parent.width
                    spacing: 10
                    visible: parent.height > 0
                    KlButton { width: parent.width; kind: "ghost"; icon: "phone"; label: "По номеру телефона"
                        handler: () => login.mode = LoginController.Phone }
                    KlButton { width: parent.width; kind: "ghost"; icon: "tv"; label: "Это телевизор — войти по коду"
                        handler: () => login.startDeviceLogin(true) }
                }
            }
        }
    }

    Component {
        id: telegramWait
        Column {
            KlEmoji { name: "sync"; size: 96; anchors.horizontalCenter: parent.horizontalCenter; Accessible.ignored: true }
            Gap {}
            Title { text: "Подтвердите вход\nв Telegram" }
            Gap { size: 8 }
            Secondary { text: "Нажмите «Войти» в боте Korvalink — приложение откроется само." }
            Gap { size: 24 }
            KlButton { width: parent.width; kind: "telegram"; label: "Открыть Telegram ещё раз"; focus: true
                handler: login.hasTelegramUrl ? () => login.reopenTelegram() : null }
            Gap { size: 10 }
            BackButton {}
        }
    }

    Component {
        id: phone
        Column {
            Title { text: "Вход по номеру" }
            Gap { size: 8 }
            Secondary { text: "Пришлём код в Telegram или по SMS." }
            Gap { size: 20 }
            KlField {
                id: phoneField
                width: parent.width
                hint: "+7 999 123-45-67"
                accessibleName: "Номер телефона"
                text: login.phoneInput
                inputMethodHints: Qt.ImhDialableCharactersOnly
                focus: true
                Component.onCompleted: input.forceActiveFocus()
                Connections { target: phoneField.input; function onTextEdited() { login.phoneInput = phoneField.text } }
                onSubmitted: login.requestCode()
            }
            Gap { size: 14 }
            KlButton { width: parent.width; label: "Получить код"; loading: login.busy; handler: () => login.requestCode() }
            Gap { size: 10 }
            BackButton {}
        }
    }

    Component {
        id: code
        Column {
            Title { text: "Введите код" }
            Gap { size: 8 }
            Secondary { text: login.codeSentHint }
            Gap { size: 20 }
            CodeCells {
                width: parent.width
                text: login.codeInput
                focus: true
                onEdited: digits => login.codeInput = digits
                onCompleted: login.verify()
            }
            Gap { size: 14 }
            // The cells own the focus while this screen shows: a click here must not take it.
            KlButton { width: parent.width; label: "Войти"; loading: login.busy; handler: () => login.verify()
                pressable.focusPolicy: Qt.TabFocus }
            Gap { size: 10 }
            KlButton { width: parent.width; kind: "ghost"; label: "Другой номер"; handler: () => login.mode = LoginController.Phone }
        }
    }

    Component {
        id: tv
        Column {
            spacing: 0
            KlEmoji { name: "laptop"; size: 72; anchors.horizontalCenter: parent.horizontalCenter; Accessible.ignored: true }
            Gap {}
            Title { text: "Вход на телевизоре" }
            Gap { size: 8 }
            Secondary {
                font.pixelSize: root.tvWide ? 22 : 15
                text: "Наведите камеру телефона на QR-код\nили откройте " + root.webHost
                    + "/tv и введите код.\nВ приложении на телефоне: «Подключить устройство» —\nоно найдёт это устройство рядом само"
            }
            Gap { size: 20 }
            Item {
                visible: login.approveUrl !== ""
                readonly property real side: root.tvWide ? 300 : 190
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
                        text: login.approveUrl
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "QR-код для входа"
                    }
                }
            }
            Gap { size: 20 }
            Text {
                width: parent.width
                visible: login.tvCode !== ""
                text: login.splitCode(login.tvCode)
                color: Kl.text
                font.family: Kl.monoFont
                font.weight: Font.ExtraBold
                font.letterSpacing: 6
                font.pixelSize: root.tvWide ? 76 : 44
                horizontalAlignment: Text.AlignHCenter
                Accessible.name: "Код: " + login.tvCode.split("").join(" ")
            }
            Gap { size: 20 }
            BackButton { focus: true }
        }
    }

    Component {
        id: link
        Column {
            KlIcon { name: "link"; size: 64; color: Kl.hintBlue; anchors.horizontalCenter: parent.horizontalCenter }
            Gap {}
            Title { text: "Вход по личной ссылке" }
            Gap { size: 8 }
            Secondary { text: "Скопируйте ссылку в боте — «Мой аккаунт» —\nи нажмите кнопку ниже" }
            Gap { size: 20 }
            KlButton { width: parent.width; icon: "paste"; label: "Вставить ссылку"; loading: login.busy; focus: true
                handler: () => login.linkLogin(true) }
            Gap { size: 12 }
            KlField {
                id: linkField
                width: parent.width
                hint: "или вставьте ссылку сюда"
                accessibleName: "Личная ссылка"
                text: login.linkInput
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                trailingSpace: linkGo.width + 4
                Connections { target: linkField.input; function onTextEdited() { login.linkInput = linkField.text } }
                onSubmitted: login.linkLogin(false)
                Pressable {
                    id: linkGo
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 10
                    text: "Войти"
                    Accessible.name: "Войти"
                    handler: () => login.linkLogin(false)
                    KlIcon { name: "arrow"; size: 22; color: Kl.hintBlue }
                }
            }
            Gap { size: 10 }
            BackButton {}
        }
    }
}
