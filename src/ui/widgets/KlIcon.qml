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
        "chevron": "M6 9 L12 15 L18 9",
        "forward": "M9 6 L15 12 L9 18",
        "route": "M6 19 A2 2 0 1 0 6 15 A2 2 0 1 0 6 19 Z M18 9 A2 2 0 1 0 18 5 A2 2 0 1 0 18 9 Z M8 17 L14 17 Q17 17 17 14 L17 13 Q17 10 14 10 L10 10 Q7 10 7 7 L7 6 Q7 4 9 4 L16 4",
        "router": "M3 14 L21 14 L21 20 L3 20 Z M7 17 L7.5 17 M11 17 L11.5 17 M17 14 L17 9 M8.5 8 A5 5 0 0 1 15.5 8 M6 5.5 A8.5 8.5 0 0 1 18 5.5",
        "doc": "M6 3 L14 3 L19 8 L19 21 L6 21 Z M14 3 L14 8 L19 8 M9 13 L16 13 M9 17 L16 17",
        "info": "M12 2 A10 10 0 1 0 12 22 A10 10 0 1 0 12 2 Z M12 11 L12 17 M12 7.5 L12 8",
        "logout": "M14 4 L6 4 L6 20 L14 20 M10 12 L21 12 M17 8 L21 12 L17 16",
        "bank": "M3 9.5 L12 4 L21 9.5 Z M5 10 L5 18 M9.5 10 L9.5 18 M14.5 10 L14.5 18 M19 10 L19 18 M3 20.5 L21 20.5",
        "crypto": "M12 2 A10 10 0 1 0 12 22 A10 10 0 1 0 12 2 Z M9.5 7 L14 7 Q16.5 7 16.5 9.3 Q16.5 11.6 14 11.6 L9.5 11.6 Z M9.5 11.6 L14.5 11.6 Q17 11.6 17 14.3 Q17 17 14.5 17 L9.5 17 Z M11 5 L11 7 M13 5 L13 7 M11 17 L11 19 M13 17 L13 19",
        "laptop": "M5 5 L19 5 Q20 5 20 6 L20 15 L4 15 L4 6 Q4 5 5 5 Z M2 18 L22 18",
        "tablet": "M6 2.5 L18 2.5 Q19.5 2.5 19.5 4 L19.5 20 Q19.5 21.5 18 21.5 L6 21.5 Q4.5 21.5 4.5 20 L4.5 4 Q4.5 2.5 6 2.5 Z M11 18.5 L13 18.5",
        "devices": "M3 5 L15 5 L15 14 L3 14 Z M1 17 L16 17 M17 8 L22 8 L22 19 L17 19 Z",
        "linkoff": "M10 14 L14 10 M8.5 12.5 L6.5 14.5 A3.2 3.2 0 0 0 11 19 L13 17 M15.5 11.5 L17.5 9.5 A3.2 3.2 0 0 0 13 5 L11 7 M4 4 L20 20",
        "bluetooth": "M7 7 L17 16 L12 21 L12 3 L17 8 L7 17",
        "up": "M12 19 L12 5 M6 11 L12 5 L18 11",
        "copy": "M9 9 L19 9 L19 19 L9 19 Z M5 15 L5 5 L15 5",
        "open": "M19 13 L19 19 Q19 20 18 20 L5 20 Q4 20 4 19 L4 6 Q4 5 5 5 L11 5 M14 3 L21 3 L21 10 M21 3 L11 13"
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
