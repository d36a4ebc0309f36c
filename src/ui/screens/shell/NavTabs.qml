pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The tab buttons: a column for the rail, a row of equal cells for the bar.
Grid {
    id: root
    // [{ tab, label, icon }]
    property var tabs: []
    property int currentTab
    property bool vertical: false
    signal chosen(int tab)

    // The rail and the bar never show at the same width: the buttons are made the first time
    // the tabs show.
    property bool shownOnce: false
    onVisibleChanged: if (visible) shownOnce = true
    Component.onCompleted: if (visible) shownOnce = true

    columns: vertical ? 1 : Math.max(1, tabs.length)
    rowSpacing: 8
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Разделы"

    Repeater {
        model: root.shownOnce ? root.tabs : []
        delegate: NavItem {
            required property var modelData
            width: root.vertical ? implicitWidth : root.width / root.tabs.length
            height: root.vertical ? implicitHeight : root.height
            glyph: modelData.icon
            label: modelData.label
            vertical: root.vertical
            selected: root.currentTab === modelData.tab
            handler: () => root.chosen(modelData.tab)
        }
    }
}
