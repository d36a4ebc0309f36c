import QtQuick
import Korvalink

// The animated backdrop of the main screens; energy and tint glide to new values in 900 ms.
Item {
    id: root
    property real energy: 0
    property color tint: Kl.accent
    default property alias content: holder.data

    AuroraPainter {
        anchors.fill: parent
        animated: !Kl.calm && !(AppScope.state && AppScope.state.isTelevision)
        energy: root.energy
        tint: root.tint
        Behavior on energy { NumberAnimation { duration: 900; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        Behavior on tint { ColorAnimation { duration: 900; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
