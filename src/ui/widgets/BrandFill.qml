import QtQuick
import QtQuick.Shapes

// A rounded box filled with one of the house gradients (or one colour: `from` equal to `to`),
// from its top-left to its bottom-right corner. `cornerRadius` rounds the corners; the upper
// left and lower right ones may take radii of their own (a speech bubble's sharper corner).
Shape {
    id: root
    property color from: Kl.accent
    property color to: Kl.accentEnd
    property real cornerRadius: 14
    property real bottomRightRadius: cornerRadius
    property real topLeftRadius: cornerRadius
    property color strokeColor: "transparent"
    readonly property real r: Math.min(cornerRadius, width / 2, height / 2)
    readonly property real br: Math.min(bottomRightRadius, width / 2, height / 2)
    readonly property real tl: Math.min(topLeftRadius, width / 2, height / 2)
    antialiasing: true

    ShapePath {
        strokeWidth: root.strokeColor.a > 0 ? 1 : -1
        strokeColor: root.strokeColor
        fillGradient: LinearGradient {
            x1: 0; y1: 0
            x2: root.width; y2: root.height
            GradientStop { position: 0; color: root.from }
            GradientStop { position: 1; color: root.to }
        }
        startX: root.tl; startY: 0
        PathLine { x: root.width - root.r; y: 0 }
        PathArc { x: root.width; y: root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.width; y: root.height - root.br }
        PathArc { x: root.width - root.br; y: root.height; radiusX: root.br; radiusY: root.br }
        PathLine { x: root.r; y: root.height }
        PathArc { x: 0; y: root.height - root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: 0; y: root.tl }
        PathArc { x: root.tl; y: 0; radiusX: root.tl; radiusY: root.tl }
    }
}
