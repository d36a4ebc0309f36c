import QtQuick
import Korvalink

AuroraBackground {
    energy: 0
    LogoMark {
        id: mark
        size: 104
        anchors.centerIn: parent
        opacity: 0
        scale: 0.85
        Component.onCompleted: { opacity = 1; scale = 1 }
        Behavior on opacity { NumberAnimation { duration: 900; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
        Behavior on scale { NumberAnimation { duration: 900; easing.type: Easing.BezierSpline; easing.bezierCurve: Kl.curve } }
    }
}
