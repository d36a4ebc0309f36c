#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// A Bluetooth LE peripheral that can advertise a few bytes to devices nearby.
class NearbyAdvertiser {
public:
    struct Capabilities {
        bool advertisingSupported = false;
        bool manufacturerDataSupported = false;
    };
    struct Advertisement {
        QStringList serviceUuids;
        std::optional<QString> localName;
        std::optional<std::pair<quint16, QByteArray>> manufacturerData; // company id, bytes
    };
    virtual ~NearbyAdvertiser() = default;
    // Raises when there is no usable adapter.
    virtual QCoro::Task<Capabilities> capabilities() = 0;
    virtual QCoro::Task<> start(Advertisement advertisement) = 0;
    virtual QCoro::Task<> stop() = 0;
};

// QtBluetooth's peripheral role. macOS advertises no manufacturer data.
std::unique_ptr<NearbyAdvertiser> makeBluetoothAdvertiser();
