/*
 * Turns a six-digit code into a Bluetooth LE advertisement and back again. advertiseCode checks
 * the code, asks for the advertiser's capabilities, stops any earlier advertising and then starts
 * the new one. It uses manufacturer data where supported, else a service UUID and a local name,
 * and nearbyCodeOf reads either form back from a sighting. The generation counter, bumped by every
 * advertiseCode and stopAdvertisingCode, lets a start that resumes after a later call give up.
 * Exceptions from the advertiser end in a rate-limited debug line.
 */
#include "nearby/nearby.h"

#include "nearby/nearby_advertiser.h"
#include "nearby/nearby_scanner.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace {
// Bumped by every start and stop: a start that finds it changed after a wait gives up.
quint64 generation = 0;

void debugLine(const QString &text)
{
    static QElapsedTimer sinceLast;
    // At most one line per second: a failure within 1000 ms of the last printed one is dropped.
    // The first call always prints, since the timer starts invalid.
    if (sinceLast.isValid() && sinceLast.elapsed() < 1000)
        return;
    sinceLast.start();
    qDebug().noquote() << QStringLiteral("nearby: объявление не запустилось: ") + text;
}

NearbyAdvertiser::Advertisement advertisementFor(const QString &code, bool manufacturerData)
{
    NearbyAdvertiser::Advertisement advertisement;
    if (manufacturerData) {
        // For "123456" the payload is "KL123456", eight bytes, which is the size and prefix
        // nearbyCodeOf checks for.
        advertisement.manufacturerData = std::make_pair(quint16(0xFFFF), nearbyPayload(code));
    } else {
        advertisement.serviceUuids = QStringList{nearbyUuid(code)};
        advertisement.localName = QStringLiteral("KL-") + code;
    }
    return advertisement;
}

// The only codes advertised: six ASCII digits.
const QRegularExpression &_six()
{
    // \z: "$" would also let a final line break through.
    static const QRegularExpression six(QStringLiteral("\\A\\d{6}\\z"));
    return six;
}
} // namespace

// The prefix is 30 characters, so a six-digit code completes a 36-character UUID string.
// nearbyUuid(QString()) is the bare prefix, which nearbyCodeOf compares against.
QString nearbyUuid(const QString &code) { return QStringLiteral("4b4cc0de-0000-4000-8000-000000") + code; }

QByteArray nearbyPayload(const QString &code) { return QByteArrayLiteral("KL") + code.toLatin1(); }

std::optional<QString> nearbyCodeOf(const NearbySighting &sighting)
{
    const auto sixDigits = [](const QString &code) { return _six().match(code).hasMatch() ? std::optional(code) : std::nullopt; };
    // An absent company id gives an empty array, which fails the size check and falls through to
    // the UUIDs.
    const QByteArray payload = sighting.manufacturerData.value(0xFFFF);
    if (payload.size() == 8 && payload.startsWith("KL"))
        if (const auto code = sixDigits(QString::fromLatin1(payload.mid(2))))
            return code;
    const QString prefix = nearbyUuid(QString());
    for (const QString &uuid : sighting.serviceUuids)
        if (uuid.size() == prefix.size() + 6 && uuid.startsWith(prefix, Qt::CaseInsensitive))
            if (const auto code = sixDigits(uuid.mid(prefix.size())))
                return code;
    return std::nullopt;
}

QCoro::Task<> advertiseCode(NearbyAdvertiser &advertiser, QString code)
{
    if (!_six().match(code).hasMatch())
        co_return; // shown on screen, not advertised
    // Each check of mine against generation after an await drops this start once another
    // advertiseCode or a stopAdvertisingCode has run.
    const quint64 mine = ++generation;
    QString failure;
    try {
        const NearbyAdvertiser::Capabilities capabilities = co_await advertiser.capabilities();
        if (!capabilities.advertisingSupported || mine != generation)
            co_return;
        try {
            // A failed stop is ignored, so the new start still follows.
            co_await advertiser.stop();
        } catch (const std::exception &) {
        }
        if (mine != generation)
            co_return;
        co_await advertiser.start(advertisementFor(code, capabilities.manufacturerDataSupported));
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        debugLine(failure);
}

QCoro::Task<> stopAdvertisingCode(NearbyAdvertiser &advertiser)
{
    // Bumped before the await, so a start that has not yet reached advertiser.start sees the
    // change and stops there.
    ++generation;
    try {
        co_await advertiser.stop();
    } catch (const std::exception &) {
    }
}
