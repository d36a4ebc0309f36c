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
        "check": "M5 12.5 L10 17.5 L19 7",
        "plane": "M21 3 L3 10.5 L10 13 L12.5 20.5 Z M10 13 L21 3",
        "link": "M10 14 L14 10 M8.5 12.5 L6.5 14.5 A3.2 3.2 0 0 0 11 19 L13 17 M15.5 11.5 L17.5 9.5 A3.2 3.2 0 0 0 13 5 L11 7",
        "phone": "M8 2.5 L16 2.5 Q17.5 2.5 17.5 4 L17.5 20 Q17.5 21.5 16 21.5 L8 21.5 Q6.5 21.5 6.5 20 L6.5 4 Q6.5 2.5 8 2.5 Z M11 18.5 L13 18.5",
        "tv": "M3.5 5 L20.5 5 Q21.5 5 21.5 6 L21.5 16 Q21.5 17 20.5 17 L3.5 17 Q2.5 17 2.5 16 L2.5 6 Q2.5 5 3.5 5 Z M8 21 L16 21",
        "paste": "M8 4 L6.5 4 Q5 4 5 5.5 L5 19.5 Q5 21 6.5 21 L17.5 21 Q19 21 19 19.5 L19 5.5 Q19 4 17.5 4 L16 4 M9 2.5 L15 2.5 L15 5.5 L9 5.5 Z",
        "arrow": "M5 12 L19 12 M13 6 L19 12 L13 18",
        "chevron": "M6 9 L12 15 L18 9"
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
