#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>

// What one Bluetooth LE advertisement nearby carried.
struct NearbySighting {
    QHash<quint16, QByteArray> manufacturerData; // by company identifier
    QStringList serviceUuids;                    // lower-case, without braces
    QString localName;
    int rssi = -1000; // signal strength in dBm; the nearer, the higher
};

// Listens for Bluetooth LE advertisements nearby while started. Without a usable adapter
// it starts and sees nothing.
class NearbyScanner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void seen(const NearbySighting &sighting);
};

// QtBluetooth's device discovery in the low-energy mode.
std::unique_ptr<NearbyScanner> makeBluetoothScanner();
