import QtQuick
import Korvalink

// The one big button: click or Enter runs the handler; it paints a 1.5 × size square.
Pressable {
    id: root
    property int status: AppState.Off
    property real size: 210
    pressedScale: 0.95
    circle: true
    autofocus: true
    implicitWidth: size * 1.5
    implicitHeight: size * 1.5
    text: Accessible.name
    Accessible.name: status === AppState.On ? "Отключить VPN"
        : status === AppState.Connecting ? "Подключаемся" : "Подключить VPN"
    Accessible.description: status === AppState.On ? "VPN включён"
        : status === AppState.Connecting ? "VPN включается" : status === AppState.Error ? "VPN не включился" : "VPN выключен"

    OrbPainter {
        width: root.size * 1.5
        height: root.size * 1.5
        size: root.size
        status: root.status
        calm: Kl.calm
    }
}
