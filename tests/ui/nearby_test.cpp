/*
 * Tests how a six-digit pairing code is put on air over Bluetooth and read back, and the QR code
 * of the approval link. advertiseCode picks a form from the advertiser's capabilities:
 * manufacturer data when supported, otherwise a service UUID plus a local name. nearbyCodeOf reads
 * a code only from those two forms. FakeAdvertiser writes each stop and start into journal. That
 * shows whether bad input or missing hardware started anything, and whether a stop sent while the
 * capabilities are read wins.
 */
#include "nearby/nearby.h"
#include "nearby/nearby_advertiser.h"
#include "nearby/nearby_scanner.h"
#include "support/fake_services.h"
#include "support/run_task.h"
#include "support/wait_until.h"
#include "ui/widgets/qr_code.h"

#include <gtest/gtest.h>


TEST(Nearby, MacFormIsAServiceUuidAndALocalName)
{
    FakeAdvertiser mac;
    // Without manufacturer-data support, the digits go into the end of a UUID and into a prefixed
    // name.
    runTask(advertiseCode(mac, QStringLiteral("123456")));
    ASSERT_TRUE(mac.advertising);
    EXPECT_EQ(mac.advertising->serviceUuids, QStringList{"4b4cc0de-0000-4000-8000-000000123456"});
    EXPECT_EQ(mac.advertising->localName, QStringLiteral("KL-123456"));
    EXPECT_FALSE(mac.advertising->manufacturerData);
    // Advertising stops any earlier advertisement before it starts the new one.
    EXPECT_EQ(mac.journal, (QStringList{"stop", "start"}));
}

TEST(Nearby, ManufacturerDataFormCarriesKlAndTheDigits)
{
    FakeAdvertiser desktop;
    desktop.caps.manufacturerDataSupported = true;
    runTask(advertiseCode(desktop, QStringLiteral("042917")));
    ASSERT_TRUE(desktop.advertising && desktop.advertising->manufacturerData);
    EXPECT_EQ(desktop.advertising->manufacturerData->first, 0xFFFF);
    // The payload is the two letters followed by the six digits, eight bytes in all. No UUID or
    // name is set.
    EXPECT_EQ(desktop.advertising->manufacturerData->second, QByteArray("KL042917"));
    EXPECT_TRUE(desktop.advertising->serviceUuids.isEmpty());
    EXPECT_FALSE(desktop.advertising->localName);
}

TEST(Nearby, BadCodesAndMissingHardwareAdvertiseNothing)
{
    // Five or seven digits, a letter, an empty code, a trailing newline and non-ASCII digit
    // characters all fail before the advertiser is touched.
    for (const char *code : {"12345", "1234567", "12a456", "", "123456\n", "١٢٣٤٥٦"}) {
        FakeAdvertiser device;
        runTask(advertiseCode(device, QString::fromLatin1(code)));
        EXPECT_TRUE(device.journal.isEmpty()) << code;
    }
    FakeAdvertiser unsupported;
    unsupported.caps.advertisingSupported = false;
    runTask(advertiseCode(unsupported, QStringLiteral("123456")));
    EXPECT_TRUE(unsupported.journal.isEmpty());

    FakeAdvertiser none;
    none.noAdapter = true;
    // Static, because qInstallMessageHandler takes a plain function, so the lambda cannot capture
    // anything.
    static QStringList lines;
    lines.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &t) { lines.append(t); });
    runTask(advertiseCode(none, QStringLiteral("123456")));
    // The earlier handler is restored before the checks, so later output is logged as usual.
    qInstallMessageHandler(previous);
    // Exactly one line is logged, naming the missing adapter.
    EXPECT_EQ(lines, QStringList{"nearby: объявление не запустилось: нет адаптера Bluetooth"});
    EXPECT_TRUE(none.journal.isEmpty());
}

TEST(Nearby, AStopWinsOverAStartStillReadingTheCapabilities)
{
    FakeAdvertiser device;
    // The capability read now waits until released is emitted.
    device.holdCapabilities = true;
    QCoro::Task<> late = advertiseCode(device, QStringLiteral("123456"));
    runTask(stopAdvertisingCode(device)); // "Назад" while the start waits
    emit device.released();
    runTask(std::move(late));
    EXPECT_FALSE(device.advertising);
    // Only the stop reaches the device; the late start never begins advertising.
    EXPECT_EQ(device.journal, QStringList{"stop"});
}

TEST(QrCode, EncodesTheApprovalLink)
{
    const auto modules = QrCode::modules(QStringLiteral("https://korvalink.app/tv?code=123456"));
    // 21 modules is the smallest QR size, and the matrix must be square.
    ASSERT_GE(modules.size(), 21);
    EXPECT_EQ(modules.size(), modules[0].size());
    // The top-left finder pattern's outer ring is dark at columns and rows 0 and 6.
    EXPECT_TRUE(modules[0][0] && modules[0][6] && modules[6][0]); // a finder pattern's corners
    EXPECT_FALSE(modules[7][7]);                                   // and its white separator
}

#include "nearby_test.moc"

TEST(Nearby, BothAdvertisedFormsReadBackAndNothingElseDoes)
{
    const auto maker = [](quint16 company, const QByteArray &data) {
        NearbySighting sighting;
        sighting.manufacturerData.insert(company, data);
        return sighting;
    };
    const auto service = [](const QString &uuid) {
        NearbySighting sighting;
        // The wanted UUID follows an unrelated one, so the reader has to look through the whole
        // list.
        sighting.serviceUuids = {QStringLiteral("0000180f-0000-1000-8000-00805f9b34fb"), uuid};
        return sighting;
    };
    // Accepted: the manufacturer-data form with 0xFFFF, and the UUID form in either letter case.
    // Refused: another company id, a payload one byte short or long, the wrong prefix, a letter
    // among the digits, hex letters in the UUID's digits, and a longer last group.
    const struct {
        NearbySighting sighting;
        const char *code;
    } cases[] = {
        {maker(0xFFFF, "KL042917"), "042917"},
        {service(QStringLiteral("4b4cc0de-0000-4000-8000-000000042917")), "042917"},
        {service(QStringLiteral("4B4CC0DE-0000-4000-8000-000000042917")), "042917"},
        {maker(0x004C, "KL042917"), nullptr},
        {maker(0xFFFF, "KL04291"), nullptr},
        {maker(0xFFFF, "KL0429170"), nullptr},
        {maker(0xFFFF, "XY042917"), nullptr},
        {maker(0xFFFF, "KL04a917"), nullptr},
        {service(QStringLiteral("4b4cc0de-0000-4000-8000-0000000abcde")), nullptr},
        {service(QStringLiteral("4b4cc0de-0000-4000-8000-1000000042917")), nullptr},
        {NearbySighting{{}, {}, QStringLiteral("KL-042917")}, nullptr}, // a name alone proves nothing
    };
    for (const auto &c : cases) {
        const std::optional<QString> code = nearbyCodeOf(c.sighting);
        // A null code in the table means no code may be read.
        EXPECT_EQ(code, c.code ? std::optional(QString::fromLatin1(c.code)) : std::nullopt) << c.code;
    }
}
