import QtQuick
import Korvalink

// The two lines under the orb that name the connection state.
Column {
    id: root
    property int status: ConnectionState.Off
    property string errorText
    property bool noReply: false
    property bool large: false
    property string connectingText
    property string offText
    property bool reconnecting: false
    property string reason

    readonly property string title: status === ConnectionState.Connecting ? (reconnecting ? "Переподключаемся…" : "Подключаемся…")
        : status === ConnectionState.On ? (noReply ? "Нет связи с сервером" : "Защищено")
        : status === ConnectionState.Error ? "Не подключилось" : "Не подключено"
    readonly property color tone: status === ConnectionState.Connecting ? Kl.hintBlue
        : status === ConnectionState.On ? (noReply ? Kl.amber : Kl.green)
        : status === ConnectionState.Error ? Kl.red : Kl.dim
    readonly property string subtitle: status === ConnectionState.Error ? errorText
        : status === ConnectionState.On ? (noReply ? "Попробуйте другую страну или «Автовыбор»" : "Можно пользоваться интернетом")
        : status === ConnectionState.Connecting ? (reconnecting ? (reason !== "" ? reason : "Применяем новые настройки") : connectingText)
        : offText
    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.focusable: false // read, never a stop for the keyboard
    Accessible.name: title + ". " + subtitle

    KlText {
        id: titleText
        width: root.width
        text: root.title
        color: root.tone
        font.family: Kl.headFont
        font.bold: true
        size: root.large ? 30 : 22
        scaled: false
        horizontalAlignment: Text.AlignHCenter
        Accessible.ignored: true
        onTextChanged: fade.restart()
        NumberAnimation { id: fade; target: titleText; property: "opacity"; from: 0; to: 1; duration: 250 }
    }
    Item {
        width: root.width
        height: root.large ? 64 : 40
        KlText {
            anchors.fill: parent
            text: root.subtitle
            color: Kl.dim
            size: root.large ? 17 : 13
            scaled: false
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
