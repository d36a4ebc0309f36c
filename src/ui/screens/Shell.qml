import QtQuick
import QtQuick.Window
import Korvalink

// The four tabs over the aurora: a rail from 900 wide, a floating bar below; a tab is built
// the first time it is shown and kept.
AuroraBackground {
    id: root
    readonly property AppState appState: AppScope.state
    readonly property bool wide: width >= 900
    readonly property bool tv: width >= 1600
    readonly property var tabs: [
        { tab: AppState.Home, label: "VPN", icon: "shield" },
        { tab: AppState.Subscription, label: "Подписка", icon: "premium" },
        { tab: AppState.Support, label: "Поддержка", icon: "chat" },
        { tab: AppState.Profile, label: "Профиль", icon: "person" }
    ]

    // One holder per tab: built the first time its tab shows, then kept (with its drafts,
    // choices and scroll position) while other tabs show.
    component TabHolder: Loader {
        required property int tab
        readonly property bool current: shell.currentTab === tab
        anchors.fill: parent
        active: false
        visible: current
        focus: current
        onCurrentChanged: if (current) active = true
        Component.onCompleted: if (current) active = true
    }

    energy: !appState ? 0 : appState.connection.status === ConnectionState.On ? 1 : appState.connection.status === ConnectionState.Connecting ? 0.5 : 0
    tint: !appState ? Kl.accent : appState.connection.status === ConnectionState.On ? Kl.connectedTint
        : appState.connection.status === ConnectionState.Error ? Kl.red : Kl.accent

    // While a modal layer is open everything under it is inert: no focus, no keys, no taps,
    // and a screen reader sees it disabled.
    readonly property bool modalOpen: servers.opened

    Binding {
        target: Kl
        property: "textScale"
        value: root.tv ? KlRules.tvTextScaler(1) : 1
        when: root.visible
    }

    ShellController {
        id: shell
        objectName: "shellController"
        state: root.appState
        onToastRequested: text => Kl.toast(text)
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
            TabHolder { tab: AppState.Home; sourceComponent: homeTab }
            TabHolder { tab: AppState.Subscription; sourceComponent: subscriptionTab }
            TabHolder { tab: AppState.Support; sourceComponent: supportTab }
            TabHolder { tab: AppState.Profile; sourceComponent: profileTab }
        }
        Component {
            id: homeTab
            HomeTab {
                objectName: "homeTab"
                focus: true // the orb takes the keyboard when the tab shows
                onServersRequested: (dialog, from) => {
                    servers.dialog = dialog
                    servers.open(from)
                }
            }
        }
        Component { id: subscriptionTab; ComingTab { objectName: "subscriptionTab"; focus: true; title: "Подписка"; emoji: "hourglass" } }
        Component { id: supportTab; ComingTab { objectName: "supportTab"; focus: true; title: "Поддержка"; emoji: "sync" } }
        Component { id: profileTab; ComingTab { objectName: "profileTab"; focus: true; title: "Профиль"; emoji: "lock" } }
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
            Accessible.role: Accessible.PageTabList
            Accessible.name: "Разделы"
            LogoMark { size: 48; anchors.horizontalCenter: parent.horizontalCenter }
            Item { width: 1; height: 28 }
            Repeater {
                model: root.tabs
                delegate: Column {
                    required property var modelData
                    NavItem {
                        glyph: modelData.icon
                        label: modelData.label
                        vertical: true
                        selected: shell.currentTab === modelData.tab
                        handler: () => shell.currentTab = modelData.tab
                    }
                    Item { width: 1; height: 8 }
                }
            }
        }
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
        Row {
            anchors.fill: parent
            Accessible.role: Accessible.PageTabList
            Accessible.name: "Разделы"
            Repeater {
                model: root.tabs
                delegate: NavItem {
                    required property var modelData
                    width: bar.width / 4
                    height: bar.height
                    glyph: modelData.icon
                    label: modelData.label
                    vertical: false
                    selected: shell.currentTab === modelData.tab
                    handler: () => shell.currentTab = modelData.tab
                }
            }
        }
    }

    ServersSheet {
        id: servers
        objectName: "servers"
        anchors.fill: parent
        z: 100
    }
}
