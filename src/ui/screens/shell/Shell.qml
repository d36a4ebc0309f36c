import QtQuick
import QtQuick.Window
import Korvalink

// The four tabs over the aurora: a rail from 900 wide, a floating bar below; a tab is built
// the first time it is shown and kept.
AuroraBackground {
    id: root
    readonly property AppState appState: AppScope.state
    readonly property bool wide: width >= Kl.wideFrom
    readonly property bool tv: width >= Kl.tvFrom
    readonly property var tabs: [
        { tab: AppState.Home, label: "VPN", icon: "shield" },
        { tab: AppState.Subscription, label: "Подписка", icon: "premium" },
        { tab: AppState.Support, label: "Поддержка", icon: "chat" },
        { tab: AppState.Profile, label: "Профиль", icon: "person" }
    ]

    // One holder per tab: read and built the first time its tab shows, then kept (with its
    // drafts, choices and scroll position) while other tabs show.
    component TabHolder: Loader {
        required property int tab
        required property int shownTab
        required property url page
        required property string name
        readonly property bool current: shownTab === tab
        anchors.fill: parent
        visible: current
        focus: current
        onCurrentChanged: build()
        Component.onCompleted: build()
        function build() {
            if (current && status === Loader.Null)
                setSource(page, { objectName: name, focus: true }) // its first control takes the keyboard
        }
    }

    // A layer over everything, built the first time it is asked for and then kept (a layer
    // with work under way keeps it).
    component Layer: Loader {
        anchors.fill: parent
        active: false
    }

    energy: !appState ? 0 : appState.connection.status === ConnectionState.On ? 1 : appState.connection.status === ConnectionState.Connecting ? 0.5 : 0
    tint: !appState ? Kl.accent : appState.connection.status === ConnectionState.On ? Kl.connectedTint
        : appState.connection.status === ConnectionState.Error ? Kl.red : Kl.accent

    // While a modal layer is open everything under it is inert: no focus, no keys, no taps,
    // and a screen reader sees it disabled.
    readonly property bool modalOpen: servers.opened || question.opened || deviceCode.opened || routerPage.opened

    Binding {
        target: Kl
        property: "textScale"
        value: root.tv ? KlRules.tvTextScaler(1) : 1
        when: root.visible
    }

    // Toasts float over the content column, above the bottom bar when there is one; over a
    // page above the tabs the toast bar's own place (near the window's edge) stands.
    Binding {
        target: Kl
        property: "toastArea"
        value: Qt.rect(content.x + column.x, 0, column.width, bar.visible ? bar.y - 12 : root.height - 24)
        when: root.visible && !routerPage.opened
    }

    ShellController {
        id: shell
        objectName: "shellController"
        state: root.appState
        onToastRequested: text => Kl.toastFrom(root, text)
    }

    Item {
        id: content
        objectName: "content"
        enabled: !root.modalOpen
        anchors.fill: parent
        anchors.leftMargin: root.wide ? rail.x + rail.width : 0

        Item {
            id: column
            width: Math.min(parent.width, root.tv ? 1500 : root.wide ? 760 : parent.width)
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            scale: 1
            TabHolder {
                id: homeHolder
                tab: AppState.Home
                shownTab: shell.currentTab
                page: "../home/HomeTab.qml"
                name: "homeTab"
            }
            TabHolder { tab: AppState.Subscription; shownTab: shell.currentTab; page: "../account/SubscriptionTab.qml"; name: "subscriptionTab" }
            TabHolder { tab: AppState.Support; shownTab: shell.currentTab; page: "../support/SupportTab.qml"; name: "supportTab" }
            TabHolder { tab: AppState.Profile; shownTab: shell.currentTab; page: "../account/ProfileTab.qml"; name: "profileTab" }
        }
        Connections {
            target: homeHolder.item
            function onServersRequested(dialog, from) {
                servers.active = true
                servers.sheet.dialog = dialog
                servers.sheet.open(from)
            }
        }
    }

    Glass {
        id: rail
        enabled: !root.modalOpen
        visible: root.wide
        x: 20
        y: 24
        height: parent.height - 48
        width: 96 + 20
        padding: 0
        Column {
            x: 10
            y: 18
            spacing: 0
            LogoMark { size: 48; anchors.horizontalCenter: parent.horizontalCenter }
            Item { width: 1; height: 28 }
            NavTabs {
                tabs: root.tabs
                currentTab: shell.currentTab
                vertical: true
                onChosen: tab => shell.currentTab = tab
            }
        }
    }

    KlGlow { // the bar's soft dark shadow
        visible: bar.visible
        anchors.centerIn: bar
        width: bar.width + 80
        height: bar.height + 80
        shapeWidth: bar.width
        shapeHeight: bar.height
        radius: bar.radius
        color: "black"
        alpha: 0.5
        blur: 28
        spread: -4
        offsetY: 10
    }
    Rectangle {
        id: bar
        enabled: !root.modalOpen
        visible: !root.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        anchors.bottomMargin: 12
        height: 68
        radius: 24
        color: "#E60A0E22"
        border.width: 1
        border.color: "#17FFFFFF"
        NavTabs {
            anchors.fill: parent
            tabs: root.tabs
            currentTab: shell.currentTab
            onChosen: tab => shell.currentTab = tab
        }
    }

    Layer {
        id: question
        objectName: "question"
        readonly property ConfirmDialog dialog: item as ConfirmDialog
        readonly property bool opened: dialog?.opened ?? false
        z: 101
        sourceComponent: ConfirmDialog {}
        Connections {
            target: Kl
            function onConfirmRequested(title, text, action, danger, answer) {
                question.active = true
                question.dialog.ask(title, text, action, danger, answer)
            }
        }
    }

    Layer {
        id: routerPage
        objectName: "routerPage"
        readonly property RouterScreen page: item as RouterScreen
        readonly property bool opened: page?.opened ?? false
        z: 90
        sourceComponent: RouterScreen {}
        Connections {
            target: Kl
            function onRouterRequested() {
                routerPage.active = true
                routerPage.page.open()
            }
        }
    }

    Layer {
        id: deviceCode
        objectName: "deviceCode"
        readonly property ConnectDeviceDialog dialog: item as ConnectDeviceDialog
        readonly property bool opened: dialog?.opened ?? false
        z: 101
        sourceComponent: ConnectDeviceDialog {}
        Connections {
            target: Kl
            function onDeviceCodeRequested(answer) {
                deviceCode.active = true
                deviceCode.dialog.ask(answer)
            }
        }
    }

    Layer {
        id: servers
        readonly property ServersSheet sheet: item as ServersSheet
        readonly property bool opened: sheet?.opened ?? false
        z: 100
        sourceComponent: ServersSheet { objectName: "servers" }
    }
}
