import QtQuick
import Korvalink

// Fades its content in while it rises 14 pixels into place, once, after `delay` ms.
Item {
    id: root
    property int delay: 0
    default property alias content: holder.data
    property real progress: Kl.calm ? 1 : 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.progress
        y: (1 - root.progress) * 14
    }

    SequentialAnimation {
        running: !Kl.calm && root.visible
        PauseAnimation { duration: root.delay }
        NumberAnimation {
            target: root; property: "progress"; from: 0; to: 1; duration: 450
            easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve
        }
    }
}
