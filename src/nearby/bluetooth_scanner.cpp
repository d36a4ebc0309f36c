/*
 * Implements NearbyScanner on QtBluetooth's low-energy device discovery. start creates a single
 * discovery agent with no timeout and emits seen with a NearbySighting for each discovered or
 * updated device. stop stops and destroys the agent, so a later start begins afresh. sightingOf
 * copies the manufacturer data, lower-cases the service UUIDs without braces, and keeps the name
 * and any measured signal strength.
 */
#include "nearby/nearby_scanner.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>

namespace {
NearbySighting sightingOf(const QBluetoothDeviceInfo &device)
{
    NearbySighting sighting;
    const QMultiHash<quint16, QByteArray> data = device.manufacturerData();
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        sighting.manufacturerData.insert(it.key(), it.value());
    for (const QBluetoothUuid &uuid : device.serviceUuids())
        sighting.serviceUuids.append(uuid.toString(QUuid::WithoutBraces).toLower());
    sighting.localName = device.name();
    // With rssi 0 the sighting keeps its default of -1000 dBm, so an unmeasured device ranks
    // weakest.
    if (device.rssi() != 0) // 0: not measured
        sighting.rssi = device.rssi();
    return sighting;
}

class BluetoothScanner : public NearbyScanner {
public:
    void start() override
    {
        // A start while already scanning does nothing. With no adapter it returns without an
        // agent, so seen never fires.
        if (m_agent || QBluetoothLocalDevice::allDevices().isEmpty())
            return;
        m_agent = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
        m_agent->setLowEnergyDiscoveryTimeout(0); // until stopped
        const auto report = [this](const QBluetoothDeviceInfo &device) { emit seen(sightingOf(device)); };
        connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, report);
        connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                [report](const QBluetoothDeviceInfo &device, QBluetoothDeviceInfo::Fields) { report(device); });
        // A refused or failed scan only means nothing is offered; typing the code still works.
        m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    }

    void stop() override
    {
        if (m_agent)
            m_agent->stop();
        // Destroying the agent also drops the connections made in start.
        m_agent.reset();
    }

private:
    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> m_agent;
};
} // namespace

std::unique_ptr<NearbyScanner> makeBluetoothScanner() { return std::make_unique<BluetoothScanner>(); }
