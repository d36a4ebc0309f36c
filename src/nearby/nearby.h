#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

class NearbyAdvertiser;
struct NearbySighting;

// Advertises a television's six-digit sign-in code to signed-in devices nearby, as
// manufacturer data where the platform allows it, else as a service UUID and a local name.
// Never fails towards its caller; a failure leaves one debug line.
QCoro::Task<> advertiseCode(NearbyAdvertiser &advertiser, QString code);
// Stops any advertising of this program. A stop asked for while a start is still on its way
// wins: that start advertises nothing.
QCoro::Task<> stopAdvertisingCode(NearbyAdvertiser &advertiser);

QString nearbyUuid(const QString &code);
QByteArray nearbyPayload(const QString &code);

// The code a television advertises in either form, if the sighting is one.
std::optional<QString> nearbyCodeOf(const NearbySighting &sighting);
