pragma ComponentBehavior: Bound
import QtQuick
import Korvalink

// The devices bound to the account and the approval of a new one, from the profile held.
Column {
    id: section
    spacing: 0

    DevicesController {
        id: devices
        state: AppScope.state
        onToastRequested: text => Kl.toastFrom(section, text)
    }

    // Asks, then frees the place; `row` slides back unless the device went (then it leaves the list).
    function confirmUnbind(row) {
        Kl.confirm("Отключить «" + row.label + "»?", "Устройство перестанет подключаться к VPN, место освободится.",
                   "Отключить", true, yes => {
            if (yes)
                devices.unbind(row.key)
            else
                row.settle()
        })
    }

    Item {
        width: parent.width
        height: heading.height
        KlText {
            id: heading
            text: "Устройства"
            color: Kl.text
            font.family: Kl.headFont
            font.bold: true
            size: 22
            Accessible.role: Accessible.Heading
            Accessible.name: text + ", " + devices.countText
        }
        KlText {
            anchors.right: parent.right
            anchors.verticalCenter: heading.verticalCenter
            text: devices.countText
            color: Kl.dim
            size: 13
            Accessible.ignored: true
        }
    }
    Gap { size: 12 }
    EmptyState {
        visible: devices.devices.count === 0
        width: parent.width
        emoji: "phone"
        title: "Пока нет устройств"
        text: "Войдите в Korvalink на телефоне или компьютере — они появятся здесь."
    }
    Gap { size: 12; visible: devices.devices.count === 0 } // the button clear of the text
    DeviceList {
        id: rows
        width: parent.width
        model: devices.devices
        onUnbindAsked: row => section.confirmUnbind(row)
        Connections {
            target: devices
            function onUnbindFinished(key, unbound) {
                if (!unbound)
                    rows.settle(key)
            }
        }
    }
    Gap { size: 4 }
    KlButton {
        width: parent.width
        kind: "ghost"
        icon: "devices"
        buttonHeight: 52
        labelSize: 16
        label: "Подключить устройство"
        handler: () => Kl.askDeviceCode(code => { if (code !== null) devices.approve(code) })
    }
}
