#include "nearby/nearby.h"
#include "nearby/nearby_advertiser.h"
#include "support/fake_services.h"
#include "support/run_task.h"
#include "support/wait_until.h"
#include "ui/widgets/qr_code.h"

#include <gtest/gtest.h>


TEST(Nearby, MacFormIsAServiceUuidAndALocalName)
{
    FakeAdvertiser mac;
    runTask(advertiseCode(mac, QStringLiteral("123456")));
    ASSERT_TRUE(mac.advertising);
    EXPECT_EQ(mac.advertising->serviceUuids, QStringList{"4b4cc0de-0000-4000-8000-000000123456"});
    EXPECT_EQ(mac.advertising->localName, QStringLiteral("KL-123456"));
    EXPECT_FALSE(mac.advertising->manufacturerData);
    EXPECT_EQ(mac.journal, (QStringList{"stop", "start"}));
}

TEST(Nearby, ManufacturerDataFormCarriesKlAndTheDigits)
{
    FakeAdvertiser desktop;
    desktop.caps.manufacturerDataSupported = true;
    runTask(advertiseCode(desktop, QStringLiteral("042917")));
    ASSERT_TRUE(desktop.advertising && desktop.advertising->manufacturerData);
    EXPECT_EQ(desktop.advertising->manufacturerData->first, 0xFFFF);
    EXPECT_EQ(desktop.advertising->manufacturerData->second, QByteArray("KL042917"));
    EXPECT_TRUE(desktop.advertising->serviceUuids.isEmpty());
    EXPECT_FALSE(desktop.advertising->localName);
}

TEST(Nearby, BadCodesAndMissingHardwareAdvertiseNothing)
{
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
    static QStringList lines;
    lines.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &t) { lines.append(t); });
    runTask(advertiseCode(none, QStringLiteral("123456")));
    qInstallMessageHandler(previous);
    EXPECT_EQ(lines, QStringList{"nearby: объявление не запустилось: нет адаптера Bluetooth"});
    EXPECT_TRUE(none.journal.isEmpty());
}

TEST(Nearby, AStopWinsOverAStartStillReadingTheCapabilities)
{
    FakeAdvertiser device;
    device.holdCapabilities = true;
    QCoro::Task<> late = advertiseCode(device, QStringLiteral("123456"));
    runTask(stopAdvertisingCode(device)); // "Назад" while the start waits
    emit device.released();
    runTask(std::move(late));
    EXPECT_FALSE(device.advertising);
    EXPECT_EQ(device.journal, QStringList{"stop"});
}

TEST(QrCode, EncodesTheApprovalLink)
{
    const auto modules = QrCode::modules(QStringLiteral("https://korvalink.app/tv?code=123456"));
    ASSERT_GE(modules.size(), 21);
    EXPECT_EQ(modules.size(), modules[0].size());
    EXPECT_TRUE(modules[0][0] && modules[0][6] && modules[6][0]); // a finder pattern's corners
    EXPECT_FALSE(modules[7][7]);                                   // and its white separator
}

#include "nearby_test.moc"
