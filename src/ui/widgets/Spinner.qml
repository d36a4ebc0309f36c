import QtQuick
import QtQuick.Shapes

// A white circular progress indicator.
Item {
    id: root
    property real size: 22
    property real stroke: 2.4
    property bool running: true
    width: size
    height: size
    visible: opacity > 0

    Shape {
        anchors.fill: parent
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 900; loops: Animation.Infinite
            running: root.running && root.visible
        }
        ShapePath {
            strokeColor: "white"
            strokeWidth: root.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2; centerY: root.size / 2
                radiusX: (root.size - root.stroke) / 2; radiusY: radiusX
                startAngle: 0; sweepAngle: 270
            }
        }
    }
}
