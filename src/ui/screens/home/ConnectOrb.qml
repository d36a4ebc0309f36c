import QtQuick
import Korvalink

// The one big button: click or Enter runs the handler; it paints a 1.5 × size square.
Pressable {
    id: root
    property int status: ConnectionState.Off
    property real size: 210
    // The scale the orb is shown at; painting at that resolution keeps a scaled-down orb's
    // edges smooth.
    property real renderScale: 1
    pressedScale: 0.95
    circle: true
    autofocus: true
    implicitWidth: size * 1.5
    implicitHeight: size * 1.5
    text: Accessible.name
    Accessible.name: status === ConnectionState.On ? "Отключить VPN"
        : status === ConnectionState.Connecting ? "Подключаемся" : "Подключить VPN"
    Accessible.description: status === ConnectionState.On ? "VPN включён"
        : status === ConnectionState.Connecting ? "VPN включается" : status === ConnectionState.Error ? "VPN не включился" : "VPN выключен"

    OrbPainter {
        width: root.size * 1.5
        height: root.size * 1.5
        size: root.size
        renderScale: root.renderScale
        status: root.status
        calm: Kl.calm
    }
}
