import QtQuick
import QtQuick.Shapes

// The few line icons of the interface, on a 24 × 24 grid; filled variants for selected tabs.
Item {
    id: root
    property string name
    property bool filled: false
    property color color: "white"
    property real size: 24
    width: size
    height: size
    Accessible.ignored: true

    readonly property var paths: ({
        "shield": "M12 2 L20 5 L20 11 C20 16 16.5 20 12 22 C7.5 20 4 16 4 11 L4 5 Z",
        "premium": "M3 8 L7.5 12 L12 5 L16.5 12 L21 8 L19 18 L5 18 Z",
        "chat": "M4 4 L16 4 Q18 4 18 6 L18 12 Q18 14 16 14 L9 14 L5 17.5 L5 14 L4 14 Q2 14 2 12 L2 6 Q2 4 4 4 Z M20 8 Q22 8 22 10 L22 16 Q22 18 20 18 L19 18 L19 21 L15.5 18 L11 18",
        "person": "M12 12 A4 4 0 1 0 12 4 A4 4 0 1 0 12 12 Z M4 21 C4 16.5 7.6 14.5 12 14.5 C16.4 14.5 20 16.5 20 21 Z",
        "refresh": "M19 12 A7 7 0 1 1 16.9 7 M17 3 L17 7.5 L12.5 7.5",
        "globe": "M12 2 A10 10 0 1 0 12 22 A10 10 0 1 0 12 2 Z M2.5 12 L21.5 12 M12 2 C15.5 5.5 15.5 18.5 12 22 C8.5 18.5 8.5 5.5 12 2",
        "check": "M5 12.5 L10 17.5 L19 7"
    })
    readonly property bool closedShape: name === "shield" || name === "premium" || name === "person"

    Shape {
        width: 24
        height: 24
        scale: root.size / 24
        transformOrigin: Item.TopLeft
        ShapePath {
            strokeColor: root.color
            strokeWidth: 1.8
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            fillColor: root.filled && root.closedShape ? root.color : "transparent"
            PathSvg { path: root.paths[root.name] || "" }
        }
    }
}
