import QtQuick
import Korvalink

// Fades its content in while it rises 14 pixels into place, once, after `delay` ms, from the
// first time it is shown: a kept tab shown again does not play it again.
Item {
    id: root
    property int delay: 0
    default property alias content: holder.data
    property real progress: Kl.calm ? 1 : 0
    readonly property bool played: appear.played

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.progress
        y: (1 - root.progress) * 14
    }

    function play() {
        if (appear.played || !root.visible)
            return
        appear.played = true
        if (Kl.calm)
            root.progress = 1
        else
            appear.start()
    }
    onVisibleChanged: play()
    Component.onCompleted: play()

    SequentialAnimation {
        id: appear
        property bool played: false
        PauseAnimation { duration: root.delay }
        NumberAnimation {
            target: root; property: "progress"; from: 0; to: 1; duration: 450
            easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve
        }
    }
}
