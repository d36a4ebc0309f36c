/*
 * Tests the devices screen: the icon rules, the list and count built from /me answers of any
 * shape, unbinding, approving a television by code, and the nearby code offered from Bluetooth
 * sightings. Faults queued on the development service, and service.stop(), produce failed answers,
 * while the fake scanner feeds sightings to NearbyCodes. The helpers read the list's labels, count
 * the recorded requests to one path and take the last toast.
 */
#include "nearby/nearby.h"
#include "support/run_task.h"
#include "support/state_fixture.h"
#include "ui/screens/account/devices_controller.h"
#include "ui/screens/account/nearby_codes.h"

#include <QSignalSpy>

namespace {
class Devices : public StateFixture {
public:
    QStringList labels(DevicesController &devices)
    {
        QStringList labels;
        for (const QVariantMap &row : devices.devices()->rows())
            labels.append(row.value(QStringLiteral("label")).toString());
        return labels;
    }
    // Counts exact path matches, like StateFixture::count.
    int requestsTo(const std::string &path)
    {
        const auto all = service.requests();
        return int(std::count_if(all.begin(), all.end(), [&](const auto &r) { return r.path == "/api/app/v1" + path; }));
    }
    // Empty when no toast has been asked for.
    QString lastToast(const QSignalSpy &toasts) { return toasts.isEmpty() ? QString() : toasts.last().first().toString(); }
};

} // namespace

TEST(DeviceIcons, TheFirstMatchingRuleDecides)
{
    // Order matters: Mac TV is a tv, not a laptop, so the tv rule is tried first; an empty label
    // falls back to phone.
    const struct {
        const char *label;
        const char *icon;
    } cases[] = {
        {"Samsung TV", "tv"}, {"Телевизор в зале", "tv"}, {"MacBook Air", "laptop"}, {"Windows PC", "laptop"},
        {"Ноутбук", "laptop"}, {"iPad", "tablet"}, {"Планшет", "tablet"}, {"iPhone", "phone"},
        {"Mac TV", "tv"}, {"", "phone"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DevicesController::iconFor(QString::fromUtf8(c.label)), QString::fromUtf8(c.icon)) << c.label;
}

TEST_F(Devices, TheListFollowsTheProfileAndSurvivesOddEntries)
{
    AppState &s = signedIn();
    DevicesController devices;
    devices.setState(&s);
    // The demo profile: four devices out of a limit of five.
    EXPECT_EQ(labels(devices), (QStringList{"MacBook Air", "iPhone 15", "Samsung TV", "iPad mini"}));
    EXPECT_EQ(devices.countText(), QStringLiteral("4 из 5"));

    // An answer with no devices limit gives a dash; an entry with no id is still counted.
    answerMeWith(R"({"ok":true,"subscription":{"connected_devices":[{"id":1,"label":"A"},{"label":"B"}]}})", 200, 1);
    runTask(s.refreshMe());
    EXPECT_EQ(devices.countText(), QStringLiteral("2 из —"));

    // A numeric-string limit is read as 3. The bare number 7 is dropped, a numeric label shows as
    // text, and a missing label becomes Устройство.
    answerMeWith(R"({"ok":true,"subscription":{"devices":"3","connected_devices":[7,{"id":"x","label":5},{"id":null}]}})", 200, 1);
    runTask(s.refreshMe());
    EXPECT_EQ(labels(devices), (QStringList{"5", "Устройство"}));
    EXPECT_EQ(devices.countText(), QStringLiteral("2 из 3"));

    // A list given as an object instead of an array yields no rows.
    answerMeWith(R"({"ok":true,"subscription":{"connected_devices":{"id":1}}})", 200, 1);
    runTask(s.refreshMe());
    EXPECT_EQ(devices.devices()->count(), 0);
    EXPECT_EQ(devices.countText(), QStringLiteral("0 из —"));
}

TEST_F(Devices, UnbindFreesThePlaceAndFailuresKeepTheRow)
{
    AppState &s = signedIn();
    DevicesController devices;
    devices.setState(&s);
    QSignalSpy finished(&devices, &DevicesController::unbindFinished);
    QSignalSpy toasts(&devices, &DevicesController::toastRequested);
    QSignalSpy removed(devices.devices(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(devices.devices(), &QAbstractItemModel::modelReset);

    // id:3 is the third row, Samsung TV.
    devices.unbind(QStringLiteral("id:3"));
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(finished.last(), (QVariantList{"id:3", true}));
    EXPECT_EQ(labels(devices), (QStringList{"MacBook Air", "iPhone 15", "iPad mini"}));
    EXPECT_EQ(removed.count(), 1); // only its row leaves, the others keep their delegates
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(toasts.isEmpty());

    // The service's word, then no service at all.
    for (const char *toast : {"Устройство не найдено", "Нет связи с сервером. Устройство не отключено"}) {
        // The first pass queues a 404 from the service; the second stops the service altogether.
        if (toasts.isEmpty())
            service.addFault({"/api/app/v1/devices/unbind", 404, R"({"ok":false,"error":"not_found","message":"Устройство не найдено"})"});
        else
            service.stop();
        devices.unbind(QStringLiteral("id:1"));
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; })) << toast;
        // A failed unbind still finishes, with false, and the row stays.
        EXPECT_EQ(finished.last(), (QVariantList{"id:1", false}));
        EXPECT_EQ(lastToast(toasts), QString::fromUtf8(toast));
        EXPECT_TRUE(labels(devices).contains(QStringLiteral("MacBook Air")));
        // Dropping this result keeps finished at one, so the next pass can wait for two again.
        finished.removeLast();
    }
}

TEST_F(Devices, AnUnbindWhoseReloadFailsIsStillAnUnbind)
{
    AppState &s = signedIn();
    DevicesController devices;
    devices.setState(&s);
    QSignalSpy finished(&devices, &DevicesController::unbindFinished);
    QSignalSpy toasts(&devices, &DevicesController::toastRequested);
    // The profile reload after the unbind gets a 502 once.
    answerMeWith("<html>Bad Gateway</html>", 502, 1);
    devices.unbind(QStringLiteral("id:2"));
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(finished.last(), (QVariantList{"id:2", true}));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_FALSE(labels(devices).contains(QStringLiteral("iPhone 15")));
    // The row is taken out locally, so the count drops to 3 of 5 without a reload.
    EXPECT_EQ(devices.countText(), QStringLiteral("3 из 5"));

    runTask(s.refreshMe()); // the next load has the last word
    EXPECT_EQ(labels(devices), (QStringList{"MacBook Air", "Samsung TV", "iPad mini"}));
}

TEST_F(Devices, ApprovalSendsOnlySixCharactersAndWordsEachAnswer)
{
    AppState &s = signedIn();
    DevicesController devices;
    devices.setState(&s);
    QSignalSpy toasts(&devices, &DevicesController::toastRequested);
    // A code issued by the service's login start, which the approval accepts.
    const Json login = runTask(s.api()->post(QStringLiteral("/auth/telegram/start")));
    const QString code = QString::fromStdString(login.at("code").get<std::string>());

    // Four characters and an empty code are refused without a request.
    devices.approve(code.left(4));
    devices.approve(QString());
    settle();
    EXPECT_EQ(requestsTo("/auth/tv/approve"), 0);

    devices.approve(code);
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(lastToast(toasts), QStringLiteral("Устройство подключено ✓"));
    EXPECT_EQ(devices.devices()->count(), 4); // listed after the next profile load
    runTask(s.refreshMe());
    // The approved television shows up last after the reload.
    EXPECT_EQ(labels(devices).last(), QStringLiteral("Телевизор"));

    // A well-formed code the service does not know.
    devices.approve(QStringLiteral("000000"));
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 2; }));
    EXPECT_EQ(lastToast(toasts), QStringLiteral("Код не найден. Проверьте цифры на экране телевизора"));

    // With the service stopped, the answer is the no-connection toast.
    service.stop();
    devices.approve(code);
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 3; }));
    EXPECT_EQ(lastToast(toasts), QStringLiteral("Нет связи с сервером. Попробуйте ещё раз"));
}

TEST_F(Devices, OneTelevisionNearbyIsOfferedTheStrongestAndOnlyWhileTheDialogIsOpen)
{
    AppState &s = signedIn();
    NearbyCodes nearby;
    nearby.setState(&s);
    EXPECT_FALSE(scanner.scanning);

    // A sighting carries the code either as manufacturer data under key 0xFFFF or as a service
    // UUID, upper-cased here.
    const auto sighting = [](const QString &code, int rssi, bool asUuid = false) {
        NearbySighting seen;
        if (asUuid)
            seen.serviceUuids = {nearbyUuid(code).toUpper()};
        else
            seen.manufacturerData.insert(0xFFFF, nearbyPayload(code));
        seen.rssi = rssi;
        return seen;
    };
    // The stranger's data is under a different key, so it offers nothing despite its strong -10.
    NearbySighting stranger;
    stranger.manufacturerData.insert(0x004C, QByteArray("KL777777"));
    stranger.localName = QStringLiteral("KL-777777");
    stranger.rssi = -10;
    scanner.show(sighting(QStringLiteral("123456"), -70)); // not listening yet
    nearby.setActive(true);
    EXPECT_TRUE(scanner.scanning);
    // Advertisements prove nothing: a neighbour's television is heard too. One code is
    // offered, the nearest one heard so far.
    const struct {
        NearbySighting seen;
        const char *offered;
    } steps[] = {
        {sighting(QStringLiteral("123456"), -70), "123456"},
        {stranger, "123456"},
        {sighting(QStringLiteral("654321"), -80, true), "123456"},
        {sighting(QStringLiteral("654321"), -50, true), "654321"},
        {sighting(QStringLiteral("123456"), -60), "654321"},
    };
    // Stronger means nearer zero: -80 loses to -70, -50 takes over, and a later -60 for the first
    // code does not win it back.
    for (const auto &step : steps) {
        scanner.show(step.seen);
        EXPECT_EQ(nearby.code(), QString::fromLatin1(step.offered));
    }

    nearby.setActive(false);
    EXPECT_FALSE(scanner.scanning);
    // Closing the dialog stops scanning and forgets the code; later sightings are ignored.
    EXPECT_TRUE(nearby.code().isEmpty());
    scanner.show(sighting(QStringLiteral("654321"), -50));
    EXPECT_TRUE(nearby.code().isEmpty());
}
