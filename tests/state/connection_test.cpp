/*
 * Drives connection handling in AppState against the fake engine and service: building the tunnel
 * from the personal link, wording failures and their remedies, serializing engine operations, the
 * single automatic reconnect after silence, settings changed during a reconnect, log secrecy, and
 * a status transition table. ConnectionTest adds helpers on top of StateFixture. connected reaches
 * status On, linkPath gives the link's path so faults can target the subscription download,
 * lastAddress reads the server address from the last config handed to the engine, and silence
 * feeds the stats stream samples that count as no reply. Table tests reset state, faults and
 * counters between rows.
 */
#include "app/observable_bool.h"
#include "support/log_capture.h"
#include "support/signal_counter.h"
#include "support/state_fixture.h"
#include "vpn/vpn_engine.h"

#include <QDir>
#include <QSignalSpy>

namespace {
using Status = AppState::VpnStatus;
using Fix = AppState::VpnFix;

class ConnectionTest : public StateFixture {
public:
    AppState &connected()
    {
        AppState &s = signedIn();
        runTask(s.connectVpn());
        // The connect error is printed when the status is not On, so a failed setup explains
        // itself.
        EXPECT_EQ(s.connection().status(), Status::On) << s.connection().connectError().toStdString();
        return s;
    }
    std::string linkPath() const
    {
        const std::string link = state->session().personalLink()->toStdString();
        // Keeps everything from "/sub/" on. The link must contain that segment, or substr throws
        // out_of_range.
        return link.substr(link.find("/sub/"));
    }
    // Which profile the engine got last, by its proxy address.
    std::string lastAddress() const
    {
        const Json config = Json::parse(engine->configs.last().toStdString());
        // Reads the address of the first outbound's first vnext entry in the last config the
        // engine received.
        return config["outbounds"][0]["settings"]["vnext"][0]["address"].get<std::string>();
    }
    void silence(int samples)
    {
        for (int i = 0; i < samples; ++i)
            engine->publish(0, 500);
        waitUntil([] { return false; }, 30);
    }
};
} // namespace

TEST_F(ConnectionTest, ConnectBuildsTheTunnelFromThePersonalLink)
{
    AppState &s = signedIn();
    QList<Status> seen;
    QObject::connect(&s.connection(), &ConnectionState::statusChanged, [&] { seen.append(s.connection().status()); });
    runTask(s.connectVpn());
    EXPECT_EQ(s.connection().status(), Status::On);
    // Connecting is announced before the start completes.
    EXPECT_EQ(seen.first(), Status::Connecting);
    // The activity hold taken for the connect is released once it finishes.
    EXPECT_EQ(activity.holds, 0);
    EXPECT_TRUE(s.hintSeen());
    EXPECT_TRUE(s.listeningToStats());

    const Json config = Json::parse(engine->configs.last().toStdString());
    EXPECT_EQ(config["env"]["xray.location.asset"], (prefs.dir.path() + "/geo").toStdString());
    EXPECT_EQ(config["inbounds"][0]["tag"], "tun-in");
    // Automatic choice: the first profile.
    EXPECT_EQ(lastAddress(), "192.0.2.10"); // automatic choice: the first profile

    const auto requests = service.requests();
    const auto download = std::find_if(requests.begin(), requests.end(),
                                       [](const auto &r) { return r.path.rfind("/sub/", 0) == 0; });
    ASSERT_NE(download, requests.end());
    // The subscription is downloaded in the xray format, identified by the install id as hwid,
    // with neither the install-id header nor authorization. The link carries the credential
    // itself.
    EXPECT_EQ(download->query, "format=xray");
    EXPECT_EQ(download->hwid, prefs.store.stringValue("install_id").toStdString());
    EXPECT_TRUE(download->installId.empty());
    EXPECT_FALSE(download->hasAuthorization);
}

TEST_F(ConnectionTest, EveryFailureHasItsTextAndRemedy)
{
    const QString general = QStringLiteral("Не получилось подключиться. Проверьте интернет и попробуйте ещё раз");
    const QString config = QStringLiteral("Не удалось получить настройки VPN, попробуйте ещё раз");
    struct Row {
        const char *cause;
        std::function<void(ConnectionTest &, AppState &)> arrange;
        QString text;
        Fix fix;
    };
    // Each row arranges one failure on a fresh signed-in state, then expects the exact error text
    // and the remedy the UI offers.
    const Row rows[] = {
        {"no personal link",
         [](ConnectionTest &t, AppState &s) {
             // Inactive subscription with no link: the connect stops before any download.
             t.answerMeWith(R"({"ok":true,"subscription":{"active":false}})", 200);
             runTask(s.refreshMe());
         },
         QStringLiteral("Нет активной подписки — продлите её во вкладке «Подписка»"), Fix::Renew},
        {"download 403",
         [](ConnectionTest &t, AppState &) { t.service.addFault({t.linkPath(), 403, "no", "text/plain", 0, -1}); },
         config, Fix::Renew},
        {"download 402",
         [](ConnectionTest &t, AppState &) { t.service.addFault({t.linkPath(), 402, "no", "text/plain", 0, -1}); },
         config, Fix::Renew},
        {"download 500",
         [](ConnectionTest &t, AppState &) { t.service.addFault({t.linkPath(), 500, "no", "text/plain", 0, -1}); },
         config, Fix::Retry},
        {"refresh refused",
         [](ConnectionTest &t, AppState &) {
             // Inactive but with a link. The connect asks for the profile again, and that request
             // is refused with 402, whose message is shown.
             t.answerMeWith(R"({"ok":true,"subscription":{"active":false,"personal_link":"x"}})", 200, 1);
             runTask(t.state->refreshMe());
             t.answerMeWith(R"({"ok":false,"error":"unpaid","message":"Оплатите подписку"})", 402);
         },
         QStringLiteral("Оплатите подписку"), Fix::Renew},
        {"country without profile",
         [](ConnectionTest &, AppState &s) { runTask(s.selectServer(QStringLiteral("us"))); },
         QStringLiteral("Эта страна сейчас недоступна. Выберите другую или «Автовыбор»"), Fix::Country},
        {"engine refused",
         [](ConnectionTest &t, AppState &) { t.engine->startFailure = QStringLiteral("macOS не разрешил включить VPN"); },
         QStringLiteral("macOS не разрешил включить VPN"), Fix::Retry},
        {"subscription not JSON",
         [](ConnectionTest &t, AppState &) { t.service.addFault({t.linkPath(), 200, "<html>", "text/html", 0, -1}); },
         general, Fix::Retry},
        {"geo files missing",
         [](ConnectionTest &t, AppState &) {
             // Without a previous copy of the geo files, the failed download cannot be covered.
             QDir(t.prefs.dir.filePath(QStringLiteral("geo"))).removeRecursively(); // no older copy
             t.service.addFault({"/geo/geoip-lite.dat", 404, "", "text/plain", 0, -1});
         },
         general, Fix::Retry},
    };
    for (const Row &row : rows) {
        AppState &s = signedIn();
        row.arrange(*this, s);
        runTask(s.connectVpn());
        EXPECT_EQ(s.connection().status(), Status::Error) << row.cause;
        EXPECT_EQ(s.connection().connectError(), row.text) << row.cause;
        EXPECT_EQ(s.connection().fix(), row.fix) << row.cause;
        // Every failure path still releases the activity hold.
        EXPECT_EQ(activity.holds, 0) << row.cause;
        settle();
        state.reset();
        service.clearFaults();
        // The country row stores "us", which would otherwise leak into the rows that follow.
        prefs.store.remove(QStringLiteral("server"));
    }
}

TEST_F(ConnectionTest, ConnectWithoutProfileAsksForItFirstAndWordsANetworkFailure)
{
    signIn();
    AppState &s = make("http://127.0.0.1:9");
    runTask(s.init());
    ASSERT_FALSE(s.session().profile().has_value());
    // With no profile the connect first asks for one. The network failure gets the general text,
    // and the engine is never started.
    runTask(s.connectVpn());
    EXPECT_EQ(s.connection().status(), Status::Error);
    EXPECT_EQ(s.connection().connectError(), QStringLiteral("Не получилось подключиться. Проверьте интернет и попробуйте ещё раз"));
    EXPECT_EQ(s.connection().fix(), Fix::Retry);
    EXPECT_EQ(engine->starts, 0);
}

TEST_F(ConnectionTest, SecondConnectIsIgnoredAndDisconnectDuringConnectLeavesTheTunnelDown)
{
    AppState &s = signedIn();
    engine->startDelay = std::chrono::milliseconds(300);
    QCoro::Task<> first = s.connectVpn();
    ASSERT_EQ(s.connection().status(), Status::Connecting);
    // A toggle while connecting is ignored, not turned into a disconnect.
    runTask(s.toggle()); // while connecting: nothing
    ASSERT_TRUE(waitUntil([&] { return engine->starts == 1; }));
    // Switching off while the engine is still starting shows Off at once.
    runTask(s.disconnectVpn());
    EXPECT_EQ(s.connection().status(), Status::Off);
    runTask(std::move(first));
    // After the delayed start finishes, the newer wish to be off wins and the tunnel is stopped.
    EXPECT_EQ(s.connection().status(), Status::Off);
    EXPECT_EQ(engine->starts, 1);
    EXPECT_FALSE(engine->running);
    EXPECT_EQ(activity.holds, 0);
}

TEST_F(ConnectionTest, OneEngineOperationAtATimeAndTheLastWishWins)
{
    AppState &s = signedIn();
    engine->startDelay = std::chrono::milliseconds(300);
    // On, off while the engine still starts (the tray), on again (the orb): one start at a
    // time, and the tunnel ends up the way the user asked last.
    QCoro::Task<> first = s.connectVpn();
    // Waits until the engine is actually starting, so the off request overlaps a real start.
    ASSERT_TRUE(waitUntil([&] { return engine->starts == 1; }));
    QCoro::Task<> off = s.disconnectVpn();
    EXPECT_EQ(s.connection().status(), Status::Off);
    QCoro::Task<> again = s.connectVpn();
    // A new connect shows Connecting at once, even though the earlier operations are still queued.
    EXPECT_EQ(s.connection().status(), Status::Connecting);
    runTask(std::move(first));
    runTask(std::move(off));
    runTask(std::move(again));
    // At no point did two engine operations run at the same time.
    EXPECT_EQ(engine->mostInFlight, 1);
    EXPECT_EQ(s.connection().status(), Status::On);
    EXPECT_TRUE(engine->running);

    // And the other way round: the last wish is off, so no tunnel is left up.
    runTask(s.disconnectVpn());
    QCoro::Task<> on = s.connectVpn();
    // The off request is made only once the start is really under way.
    ASSERT_TRUE(waitUntil([&] { return engine->inFlight == 1; }));
    QCoro::Task<> offAgain = s.disconnectVpn();
    runTask(std::move(on));
    runTask(std::move(offAgain));
    EXPECT_EQ(engine->mostInFlight, 1);
    EXPECT_EQ(s.connection().status(), Status::Off);
    EXPECT_FALSE(engine->running);
    EXPECT_EQ(activity.holds, 0);
}

TEST_F(ConnectionTest, OneAutomaticReconnectPerSilence)
{
    AppState &s = connected();
    // Two silent samples stay below the visible threshold of three.
    silence(2);
    EXPECT_FALSE(s.connection().stalled());
    engine->publish(0, 0); // nothing sent, nothing received: not silence
    // The zero/zero sample neither counts nor resets the count, so this third silent sample
    // triggers the reconnect.
    silence(1);
    ASSERT_TRUE(waitUntil([&] { return engine->starts == 2 && !s.connection().reconnecting(); }));
    EXPECT_EQ(s.connection().status(), Status::On);

    QSignalSpy spy(&s.connection(), &ConnectionState::stalledChanged);
    // Silence right after an automatic reconnect marks the connection stalled once, with no second
    // reconnect.
    silence(3); // still silent after the reconnect: stalled again, but no second reconnect
    EXPECT_TRUE(s.connection().stalled());
    EXPECT_EQ(spy.count(), 1);
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(engine->starts, 2);

    // Traffic in the other counter ends the stall and clears both the reconnect flag and the
    // silent count.
    engine->publish(100, 0);
    ASSERT_TRUE(waitUntil([&] { return !s.connection().stalled(); }));
    EXPECT_FALSE(s.autoReconnected());
    EXPECT_EQ(s.silentTicks(), 0);
    silence(3);
    ASSERT_TRUE(waitUntil([&] { return engine->starts == 3; })); // a new silence may reconnect again
}

TEST_F(ConnectionTest, ReconnectShowsItsReasonAndHiddenWindowStallsSooner)
{
    AppState &s = connected();
    engine->startDelay = std::chrono::milliseconds(200);
    activity.shown.set(false);
    // With the window hidden, two silent samples are enough, against three when it is visible.
    EXPECT_EQ(s.noReplyTicks(), 2);
    silence(2);
    ASSERT_TRUE(waitUntil([&] { return s.connection().reconnecting(); }));
    EXPECT_EQ(s.connection().reconnectReason(), QStringLiteral("Сеть сменилась — переподключаемся"));
    ASSERT_TRUE(waitUntil([&] { return !s.connection().reconnecting(); }));
    EXPECT_EQ(s.connection().reconnectReason(), std::nullopt);
    activity.shown.set(true);
    EXPECT_EQ(s.noReplyTicks(), 3);
}

TEST_F(ConnectionTest, SettingsChangedDuringAReconnectApplyOnceWithTheLastChoice)
{
    AppState &s = connected();
    engine->startDelay = std::chrono::milliseconds(300);
    // Choosing a country while connected starts a reconnect that takes 300 ms.
    QCoro::Task<> first = s.selectServer(QStringLiteral("de"));
    ASSERT_TRUE(s.connection().reconnecting());
    runTask(s.selectServer(QStringLiteral("fi")));
    runTask(s.setSmartMode(false));
    runTask(s.selectServer(QStringLiteral("nl")));
    // Changes made during the reconnect are collected and applied once afterwards.
    EXPECT_TRUE(s.reapplyPending());
    runTask(std::move(first));
    EXPECT_EQ(engine->starts, 3); // the connect, the reconnect for "de", one more for the rest
    // The address of the "nl" profile, the last choice.
    EXPECT_EQ(lastAddress(), "192.0.2.10");
    EXPECT_FALSE(s.reapplyPending());
    EXPECT_FALSE(s.connection().reconnecting());
    EXPECT_EQ(s.connection().serverName(), QStringLiteral("🇳🇱 Нидерланды"));
    EXPECT_EQ(prefs.store.stringValue("server"), QStringLiteral("nl"));
    // The last choices were stored: server nl, smart mode off.
    EXPECT_FALSE(prefs.store.boolValue("smart", true));
}

TEST_F(ConnectionTest, SettingsWhileOffAreOnlyStored)
{
    AppState &s = signedIn();
    runTask(s.setSmartMode(false));
    // While off, settings are only stored. An unknown id shows the automatic name and no chosen
    // country.
    runTask(s.selectServer(QStringLiteral("gone")));
    EXPECT_EQ(engine->starts, 0);
    EXPECT_EQ(s.connection().serverName(), QStringLiteral("Автовыбор"));
    EXPECT_EQ(s.chosenCountry(), std::nullopt);
    runTask(s.selectServer(QStringLiteral("fi")));
    EXPECT_EQ(s.chosenCountry(), QStringLiteral("🇫🇮 Финляндия"));
}

TEST_F(ConnectionTest, VanishedTunnelSwitchesOffAndAFailedStopKeepsTheRealState)
{
    AppState &s = connected();
    // A sample flagged as not alive means the tunnel vanished, and the app switches to Off and
    // calls stop once.
    engine->publish(0, 0, false);
    ASSERT_TRUE(waitUntil([&] { return s.connection().status() == Status::Off; }));
    EXPECT_EQ(engine->stops, 1);

    runTask(s.connectVpn());
    engine->stopFails = true;
    runTask(s.disconnectVpn());
    // When stop fails the status stays On and stats keep flowing, matching the tunnel that is
    // still up.
    EXPECT_EQ(s.connection().status(), Status::On); // the tunnel is still up
    EXPECT_TRUE(s.listeningToStats());
}

TEST_F(ConnectionTest, FailedReconnectDoesNotLeaveTheOldTunnelBehindAnError)
{
    AppState &s = connected();
    engine->startFailure = QStringLiteral("VPN не запустился. Закройте другие VPN-программы и попробуйте ещё раз");
    // The old tunnel is still running when the reconnect's start fails.
    engine->running = true;
    runTask(s.reconnect());
    EXPECT_EQ(s.connection().status(), Status::Error);
    // The failed reconnect also stops the old tunnel, so an error is never shown with a live
    // tunnel behind it.
    EXPECT_FALSE(engine->running);
    EXPECT_FALSE(s.connection().reconnecting());
}

TEST_F(ConnectionTest, StatusChangesNotifyOnlyTheConnection)
{
    AppState &s = connected();
    SignalCounter session(s.session());
    SignalCounter catalogue(s.catalogue());
    SignalCounter front(s);
    QSignalSpy status(&s.connection(), &ConnectionState::statusChanged);
    QSignalSpy server(&s.connection(), &ConnectionState::serverChanged);

    runTask(s.disconnectVpn());
    runTask(s.connectVpn());
    // Off, Connecting, On. No other object emits anything.
    EXPECT_EQ(status.count(), 3); // off, connecting, on
    EXPECT_EQ(server.count(), 0);
    EXPECT_EQ(session.count(), 0);
    EXPECT_EQ(catalogue.count(), 0);
    EXPECT_EQ(front.count(), 0);

    // Choosing a country marks just the two rows of the list that changed.
    QSignalSpy rows(&s.catalogue().countryModel(), &QAbstractItemModel::dataChanged);
    runTask(s.selectServer(QStringLiteral("fi")));
    EXPECT_EQ(server.count(), 1);
    EXPECT_EQ(s.connection().serverName(), QStringLiteral("🇫🇮 Финляндия"));
    // Exactly two rows change: the one that was selected and the one now selected.
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(catalogue.count(), 0);
}

TEST_F(ConnectionTest, TheLogTellsWhatHappenedAndKeepsNoSecret)
{
    const LogCapture log;
    AppState &s = connected();
    runTask(s.disconnectVpn());
    // The engine's failure text ends in a URL with a secret, and only the leading part may reach
    // the log.
    engine->startFailure = QStringLiteral("VPN не запустился: the core exited, see https://example.net/key?secret=1");
    runTask(s.connectVpn());
    const QString token = *s.api()->token();
    const QString link = *s.session().personalLink();
    const QString linkTail = QString::fromStdString(linkPath());
    runTask(s.logout());

    const QString text = log.text();
    for (const char *told : {"korvalink.api: GET /me 200", "korvalink.connection: connecting", "korvalink.connection: on",
                             "korvalink.connection: off: switched off", "korvalink.connection: connect failed: VPN не запустился",
                             "korvalink.session: signed out"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(told))) << told << "\n" << text.toStdString();
    // Neither the token, the link, its path nor the query secret appears anywhere in the log.
    for (const QString &secret : {token, link, linkTail, QStringLiteral("secret=1")})
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString() << "\n" << text.toStdString();
}

// The transitions drawn in docs/connection.md, row by row: from a status, an event, to a status.
TEST_F(ConnectionTest, TransitionsFollowTheTable)
{
    using Step = std::function<void(ConnectionTest &, AppState &)>;
    // Step helpers shared by the rows. startFails makes the engine refuse the next start.
    const Step connectNow = [](ConnectionTest &, AppState &s) { runTask(s.connectVpn()); };
    const Step switchOff = [](ConnectionTest &, AppState &s) { runTask(s.disconnectVpn()); };
    const Step startFails = [](ConnectionTest &t, AppState &s) {
        t.engine->startFailure = QStringLiteral("VPN не запустился");
        runTask(s.connectVpn());
    };
    const struct Row {
        const char *name;
        Step arrange; // reaches the "from" status
        Status from;
        Step event;
        Status to;
        // The count assumes every row starts from fresh counters, which the reset at the end of
        // each row provides.
        int startsAfter; // engine starts, counted from the beginning
    } rows[] = {
        {"off, the user connects", {}, Status::Off, connectNow, Status::On, 1},
        {"off, the engine refuses", {}, Status::Off, startFails, Status::Error, 1},
        {"error, the user connects again", startFails, Status::Error,
         [](ConnectionTest &t, AppState &s) {
             // Clearing the refusal lets the retry succeed, for a second start in total.
             t.engine->startFailure.clear();
             runTask(s.connectVpn());
         },
         Status::On, 2},
        {"connecting, the user switches off",
         [](ConnectionTest &t, AppState &s) {
             t.engine->startDelay = std::chrono::milliseconds(300);
             // Starts the connect without waiting, so the row begins in Connecting.
             detach(s.connectVpn());
         },
         Status::Connecting,
         [](ConnectionTest &, AppState &s) {
             runTask(s.disconnectVpn()); // the connect sees the newer wish and never starts the engine
         },
         Status::Off, 0},
        {"on, the user switches off", connectNow, Status::On, switchOff, Status::Off, 1},
        {"on, the stop fails with the tunnel up", connectNow, Status::On,
         [](ConnectionTest &t, AppState &s) {
             t.engine->stopFails = true;
             runTask(s.disconnectVpn());
         },
         Status::On, 1},
        {"on, the tunnel goes silent: one reconnect", connectNow, Status::On,
         [](ConnectionTest &t, AppState &s) {
             t.silence(3);
             // The waits inside these events let background handling finish before the row checks
             // its status.
             waitUntil([&] { return t.engine->starts == 2 && !s.connection().reconnecting(); });
         },
         Status::On, 2},
        {"on, the tunnel vanishes", connectNow, Status::On,
         [](ConnectionTest &t, AppState &s) {
             t.engine->publish(0, 0, false);
             waitUntil([&] { return s.connection().status() == Status::Off; });
         },
         Status::Off, 1},
        {"on, the service ends the session", connectNow, Status::On,
         [](ConnectionTest &t, AppState &s) {
             t.answerMeWith(R"({"ok":false,"error":"unauthorized","message":"Войдите снова"})", 401);
             EXPECT_THROW(runTask(s.refreshMe()), ApiError);
             waitUntil([&] { return s.connection().status() == Status::Off && !t.engine->running; });
         },
         Status::Off, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        AppState &s = signedIn();
        if (row.arrange)
            row.arrange(*this, s);
        ASSERT_EQ(s.connection().status(), row.from);
        row.event(*this, s);
        EXPECT_EQ(s.connection().status(), row.to);
        // The engine must be running exactly when the row ends in On.
        EXPECT_EQ(engine->running, row.to == Status::On);
        EXPECT_EQ(engine->starts, row.startsAfter);
        runTask(s.disconnectVpn());
        state.reset();
        // Dropping the state and the engine here is what gives the next row its fresh counters.
        engine = nullptr;
    }
}
