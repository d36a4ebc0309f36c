/*
 * Implements NearbyAdvertiser on QtBluetooth's peripheral role. capabilities only checks that a
 * local adapter exists. start creates one controller on first use and keeps it for later starts,
 * then advertises general-discoverable data built from whichever parts of the Advertisement are
 * set. stop stops advertising only when a controller has been made.
 */
#include "nearby/nearby_advertiser.h"

#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLowEnergyAdvertisingData>
#include <QLowEnergyAdvertisingParameters>
#include <QLowEnergyController>
#include <stdexcept>

namespace {
class BluetoothAdvertiser : public NearbyAdvertiser {
public:
    QCoro::Task<Capabilities> capabilities() override
    {
        // Thrown inside the coroutine, so the caller meets it when it awaits the task.
        if (QBluetoothLocalDevice::allDevices().isEmpty())
            throw std::runtime_error("нет адаптера Bluetooth");
        Capabilities capabilities;
        capabilities.advertisingSupported = true;
#ifndef Q_OS_MACOS
        // On macOS this stays false, and the caller then falls back to service UUIDs and a local
        // name.
        capabilities.manufacturerDataSupported = true;
#endif
        co_return capabilities;
    }

    QCoro::Task<> start(Advertisement advertisement) override
    {
        if (!m_controller)
            m_controller.reset(QLowEnergyController::createPeripheral());
        QLowEnergyAdvertisingData data;
        data.setDiscoverability(QLowEnergyAdvertisingData::DiscoverabilityGeneral);
        QList<QBluetoothUuid> uuids;
        for (const QString &uuid : advertisement.serviceUuids)
            uuids.append(QBluetoothUuid(uuid));
        data.setServices(uuids);
        if (advertisement.localName)
            data.setLocalName(*advertisement.localName);
        if (advertisement.manufacturerData)
            data.setManufacturerData(advertisement.manufacturerData->first, advertisement.manufacturerData->second);
        // Default advertising parameters. Only an error already set on the controller when this
        // call returns becomes an exception carrying its error text.
        m_controller->startAdvertising(QLowEnergyAdvertisingParameters(), data);
        if (m_controller->error() != QLowEnergyController::NoError)
            throw std::runtime_error(m_controller->errorString().toStdString());
        co_return;
    }

    QCoro::Task<> stop() override
    {
        if (m_controller)
            m_controller->stopAdvertising();
        co_return;
    }

private:
    std::unique_ptr<QLowEnergyController> m_controller;
};
} // namespace

std::unique_ptr<NearbyAdvertiser> makeBluetoothAdvertiser() { return std::make_unique<BluetoothAdvertiser>(); }
