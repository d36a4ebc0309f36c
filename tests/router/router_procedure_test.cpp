/*
 * Runs the router install, trial, confirmation and removal through installOnRouter and its
 * companions, over an SSH session to the fixture's simulated router. The router's files live under
 * root. The tests steer conditions such as an offline router, failing packages or a short trial
 * through sim(), then inspect the result with read(), exists() and files under /sim. Each test
 * checks either that a finished step left the expected files, or that a failure left the router
 * without them and carried the expected user-facing message.
 */
#include "router/router_install.h"
#include "router/router_session.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/simulated_router_fixture.h"

#include <QFileInfo>

using namespace std::chrono_literals;

namespace {
class RouterProcedure : public SimulatedRouterFixture {
protected:
    // Runs an install with a no-op stage callback and reduces the outcome to text: the RouterError
    // message on failure, or "installed" on success. Each case can then be checked with one string
    // comparison.
    QString installFailure(RouterSession &session, const QString &url)
    {
        try {
            runTask(installOnRouter(session, routerHwid(session.hostKey()), [](QString) {}, routerScript(), url, settings.ipServices));
        } catch (const RouterError &e) {
            return e.message();
        }
        return QStringLiteral("installed");
    }
};
} // namespace

TEST_F(RouterProcedure, InstalledCheckedConfirmedAndRemovedAgain)
{
    // Created before any step runs, so every log line of the procedure is captured.
    const LogCapture log;
    AppState &s = signedIn();
    auto session = open();
    QStringList stages;
    const QString hwid = routerHwid(session->hostKey());
    runTask(installOnRouter(*session, hwid, [&](QString stage) { stages.append(stage); }, routerScript(), routerUrl(s),
                           settings.ipServices));
    // The four stages reach the callback in this order, once each.
    EXPECT_EQ(stages, (QStringList{"Проверяем роутер", "Ставим VPN на роутер (1-3 минуты)", "Настраиваем", "Включаем"}));
    EXPECT_EQ(read(QStringLiteral("/etc/korvalink/hwid")), hwid);
    EXPECT_EQ(read(QStringLiteral("/etc/korvalink/url")), routerUrl(s));
    EXPECT_EQ(read(QStringLiteral("/etc/korvalink/check")), settings.ipServices.join(QLatin1Char('\n')));
    // The stored link carries no read permission for other users.
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/etc/korvalink/url")).permissions() & QFileDevice::ReadOther, 0);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/etc/init.d/korvalink")).isExecutable());
    // The router sends the hwid as an X-Hwid header when it fetches its link.
    EXPECT_TRUE(read(QStringLiteral("/sim/log")).contains(QStringLiteral("X-Hwid: ") + hwid));

    // waitRouterUp has to succeed before the exit address is read. In this setup, the router's
    // exit and _myIp both come out as 127.0.0.1.
    EXPECT_TRUE(runTask(waitRouterUp(*session, settings)));
    const std::optional<QString> exit = runTask(routerExitIp(*session, settings));
    EXPECT_EQ(exit, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(runTask(_myIp(settings)), exit);
    runTask(confirmRouter(*session));
    // Confirming installs the boot link, which the check after the wait shows survived the trial's
    // timeout.
    EXPECT_TRUE(exists(QStringLiteral("/etc/rc.d/S99korvalink")));
    // A condition that never holds makes waitUntil simply sleep the full 5000 ms.
    waitUntil([] { return false; }, 5000); // past the trial's undo
    EXPECT_EQ(runTask(routerState(*session)).value(QStringLiteral("rules")), QStringLiteral("1"));

    runTask(removeFromRouter(*session, routerScript()));
    EXPECT_FALSE(exists(QStringLiteral("/etc/korvalink")));
    EXPECT_FALSE(exists(QStringLiteral("/sim/nft.korvalink")));
    EXPECT_FALSE(exists(QStringLiteral("/usr/bin/xray")));
    EXPECT_FALSE(exists(QStringLiteral("/etc/rc.d/S99korvalink")));
    runTask(removeFromRouter(*session, routerScript())); // nothing left to remove is no failure
    runTask(session->close());

    // Every step is in the log, without the password or the router's link.
    const QString text = log.text();
    for (const char *told : {"korvalink.router: ran", "korvalink.router: trial started", "korvalink.router: removed"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(told))) << told << "\n" << text.toStdString();
    // Neither the SSH password, the full link nor its path alone may appear anywhere in the log.
    for (const QString &secret : {QString::fromLatin1(SshServer::password), routerUrl(s), QUrl(routerUrl(s)).path()})
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString() << "\n" << text.toStdString();
}

TEST_F(RouterProcedure, AClientThatVanishesAfterTheTrialLeavesTheRouterAsItWas)
{
    AppState &s = signedIn();
    // Shortens the trial to 2 s, so the router's own undo falls within the waits below.
    sim("trial_seconds", "2");
    {
        auto session = open();
        runTask(installOnRouter(*session, routerHwid(session->hostKey()), [](QString) {}, routerScript(), routerUrl(s),
                               settings.ipServices));
        EXPECT_TRUE(runTask(waitRouterUp(*session, settings)));
    } // gone without a word
    // ASSERT stops the test if the rules outlive the wait, so the later checks never run against a
    // router still in its trial.
    ASSERT_TRUE(waitUntil([&] { return !exists(QStringLiteral("/sim/nft.korvalink")); }, 8000));
    EXPECT_TRUE(waitUntil([&] { return !exists(QStringLiteral("/sim/xray.running")); }, 3000));
    auto again = open();
    EXPECT_EQ(runTask(routerState(*again)).value(QStringLiteral("rules")), QStringLiteral("0"));
    EXPECT_FALSE(exists(QStringLiteral("/etc/rc.d/S99korvalink")));

    // The core we installed is ours, not another VPN: installing again goes through.
    EXPECT_EQ(installFailure(*again, routerUrl(s)), QStringLiteral("installed"));
}

TEST_F(RouterProcedure, ARemovalTakesWhatAnyEarlierStepLeft)
{
    AppState &s = signedIn();
    auto session = open();
    // A setup that failed after the core went in: the client's own removal takes it again.
    sim("opkg-fails", "");
    // The message starts with the package failure text and may carry detail after it.
    EXPECT_TRUE(installFailure(*session, routerUrl(s)).startsWith(QStringLiteral("Не удалось поставить пакеты")));
    EXPECT_FALSE(exists(QStringLiteral("/usr/bin/xray")));
    EXPECT_FALSE(exists(QStringLiteral("/etc/rc.d/S99xray")));
    // Clears the failure, so the manual setup below succeeds.
    QFile::remove(root + QStringLiteral("/sim/opkg-fails"));

    // An attempt that broke off after setup, its script since deleted.
    runTask(session->write(QStringLiteral("/etc/init.d/korvalink"), routerScript(), QStringLiteral("755")));
    // Leaves the core installed with no init script on the router. removeFromRouter gets
    // routerScript() so it can still remove everything.
    runTask(session->run(QStringLiteral("/etc/init.d/korvalink setup; rm /etc/init.d/korvalink")));
    ASSERT_TRUE(exists(QStringLiteral("/usr/bin/xray")));
    runTask(removeFromRouter(*session, routerScript()));
    EXPECT_FALSE(exists(QStringLiteral("/etc/korvalink")));
    EXPECT_FALSE(exists(QStringLiteral("/usr/bin/xray")));
    EXPECT_FALSE(exists(QStringLiteral("/etc/init.d/korvalink")));
    runTask(session->close());
}

TEST_F(RouterProcedure, BlockersAndFailuresLeaveTheRouterAsItWas)
{
    AppState &s = signedIn();
    auto session = open();

    // A network config with another VPN interface blocks the install before any file is written or
    // any package command is run.
    sim("network", "network.wg0=interface\nnetwork.wg0.proto='wireguard'\n");
    EXPECT_EQ(installFailure(*session, routerUrl(s)),
              QStringLiteral("На роутере уже настроен другой VPN (WireGuard). Чтобы его не сломать, Korvalink на этот роутер не ставим"));
    EXPECT_FALSE(exists(QStringLiteral("/etc/init.d/korvalink")));
    EXPECT_FALSE(read(QStringLiteral("/sim/log")).contains(QStringLiteral("opkg")));
    sim("network", "");

    sim("offline", "");
    const QString setup = installFailure(*session, routerUrl(s));
    // The fixed sentence ends in a newline, and the package tool's own output follows it, as the
    // next check shows.
    EXPECT_TRUE(setup.startsWith(QStringLiteral("Не удалось поставить пакеты. Проверьте, что у роутера есть интернет.\n"))) << setup.toStdString();
    EXPECT_TRUE(setup.contains(QStringLiteral("opkg update failed")));
    EXPECT_FALSE(exists(QStringLiteral("/etc/korvalink")));
    QFile::remove(root + QStringLiteral("/sim/offline"));

    // The service's own words, but never its HTML page.
    const std::string link = QUrl(routerUrl(s)).path().toStdString();
    // A 402 status with a plain-text body reaches the user word for word. A 402 with an HTML body
    // is replaced by a fixed hint. Neither case leaves files or rules behind.
    service.addFault({link, 402, "Роутер не входит в подписку", "text/plain", 0, 1});
    EXPECT_EQ(installFailure(*session, routerUrl(s)), QStringLiteral("Роутер не входит в подписку"));
    service.addFault({link, 402, "<html><body>Payment Required</body></html>", "text/html", 0, 1});
    EXPECT_EQ(installFailure(*session, routerUrl(s)), QStringLiteral("Добавьте роутер в подписку во вкладке «Подписка»"));
    EXPECT_FALSE(exists(QStringLiteral("/etc/korvalink")));
    EXPECT_FALSE(exists(QStringLiteral("/sim/nft.korvalink")));

    // Port 1 on loopback has no listener, so the router cannot reach the service and gets the
    // connectivity message.
    EXPECT_EQ(installFailure(*session, QStringLiteral("http://127.0.0.1:1/sub/x?format=router")),
              QStringLiteral("Роутер не достучался до сервера Korvalink. Проверьте, что у роутера есть интернет"));

    // Moving /usr/sbin/fw4 aside makes the firmware look too old. The rename back afterwards
    // restores it for the next case.
    QFile::rename(root + QStringLiteral("/usr/sbin/fw4"), root + QStringLiteral("/sim/fw4"));
    EXPECT_EQ(installFailure(*session, routerUrl(s)),
              QStringLiteral("Прошивка OpenWrt слишком старая (нужна 22.03 или новее). Обновите её и попробуйте снова"));
    QFile::rename(root + QStringLiteral("/sim/fw4"), root + QStringLiteral("/usr/sbin/fw4"));

    // Both limits have to fall short for this error. 30000 KB of overlay is under the ~40 MB the
    // message asks for, and 124000 kB of RAM is under 256 MB.
    sim("overlay_kb", "30000");
    QFile meminfo(root + QStringLiteral("/proc/meminfo"));
    meminfo.open(QIODevice::WriteOnly);
    meminfo.write("MemTotal:         124000 kB\n");
    meminfo.close();
    EXPECT_EQ(installFailure(*session, routerUrl(s)), QStringLiteral("На роутере мало места для VPN (нужно ~40 МБ свободно или 256 МБ ОЗУ)"));
}
