/*
 * Drives RouterController against a simulated router reached over SSH on a local port. It checks
 * the step the controller ends in, the wording of its progress and errors, the host key pinned in
 * preferences and which files appear on the simulated router. Each test gets its controller from
 * screen(), whose injected probe returns a fixed RouterInfo, so no network discovery runs. Install
 * and remove run asynchronously, so tests wait for the step to leave Working before reading
 * error() or step(). Switches set through sim() make the simulated router hang, fail or report
 * another exit address.
 */
#include "support/simulated_router_fixture.h"
#include "ui/screens/router/router_controller.h"

#include <QSignalSpy>

namespace {
// A coroutine that completes at once with the given info, so the injected probe yields a task that
// is already finished.
QCoro::Task<RouterInfo> found(RouterInfo info) { co_return info; }

class RouterScreen : public SimulatedRouterFixture {
protected:
    // A controller whose probe finds the simulated router as an OpenWrt one.
    std::unique_ptr<RouterController> screen(AppState &s)
    {
        auto router = std::make_unique<RouterController>();
        router->setState(&s);
        RouterInfo info;
        info.ip = QStringLiteral("127.0.0.1");
        info.vendor = QStringLiteral("OpenWrt");
        info.verdict = RouterVerdict::install;
        RouterEnvironment environment;
        environment.probe = [info] { return found(info); };
        // The SSH session goes to the simulated server's port, and the install settings come from
        // the fixture.
        environment.session.port = server->port;
        environment.install = settings;
        router->setEnvironment(environment);
        // probe() is asynchronous; the controller is handed back only once it reaches Result, the
        // step from which install and remove are started.
        router->probe();
        waitUntil([&] { return router->step() == RouterController::Step::Result; });
        return router;
    }
    bool settled(const RouterController &router)
    {
        // Settled means the controller has left Working for Done or Result. The limit is a long 20
        // s because installation runs several remote steps, and a false result on timeout lets
        // tests ASSERT on it.
        return waitUntil([&] { return router.step() != RouterController::Step::Working; }, 20000);
    }
    // Preferences key under which the router's host key is pinned, built from the probed address.
    const QString pinKey = QStringLiteral("router_key_127.0.0.1");
};
} // namespace

TEST_F(RouterScreen, InstallingSwitchesThisVpnOffPinsTheKeyAndEndsDone)
{
    AppState &s = signedIn();
    // The VPN is connected first, so the test can see installation switch it off on this device.
    runTask(s.connectVpn());
    auto router = screen(s);
    EXPECT_EQ(router->routerName(), QStringLiteral("OpenWrt"));
    QStringList progress;
    QObject::connect(router.get(), &RouterController::progressChanged, [&] { progress.append(router->progress()); });

    // An empty password is refused before any connection: the step stays Result and no progress
    // text is emitted.
    router->install(QString());
    EXPECT_EQ(router->error(), QStringLiteral("Введите пароль от роутера"));
    EXPECT_EQ(router->step(), RouterController::Step::Result);
    EXPECT_TRUE(progress.isEmpty()); // no connection tried

    router->install(QString::fromLatin1(SshServer::password));
    ASSERT_TRUE(settled(*router));
    EXPECT_EQ(router->step(), RouterController::Step::Done) << router->error().toStdString();
    EXPECT_EQ(progress, (QStringList{"Подключаемся к роутеру", "Выключаем VPN на этом устройстве — дальше его включит роутер",
                                     "Проверяем роутер", "Ставим VPN на роутер (1-3 минуты)", "Настраиваем", "Включаем",
                                     "Проверяем, что интернет дома идёт через VPN"}));
    EXPECT_EQ(s.connection().status(), AppState::VpnStatus::Off);
    // A successful install pins the router's host key, so a later connection that presents a
    // different key can be refused.
    EXPECT_EQ(prefs.store.value(pinKey).toString(), server->hostKey);
    // The boot script appears only once the installation is confirmed; the unconfirmed cases check
    // that it is absent.
    EXPECT_TRUE(exists(QStringLiteral("/etc/rc.d/S99korvalink"))); // confirmed
    QFile stored(prefs.dir.filePath(QStringLiteral("preferences.ini")));
    stored.open(QIODevice::ReadOnly);
    EXPECT_FALSE(stored.readAll().contains(SshServer::password)); // the password is never kept
    // The add-on offer of the finished page.
    EXPECT_TRUE(router->payOffer());
    EXPECT_EQ(router->payButton(), QStringLiteral("Оставить роутер — 150 ₽/мес"));
}

TEST_F(RouterScreen, AnExitThatIsNotThisComputersIsNeverConfirmed)
{
    AppState &s = signedIn();
    auto router = screen(s);
    // The simulated router reports an exit address that is not this computer's, so the final
    // confirmation cannot pass.
    sim("exit-ip", "198.51.100.7");
    router->install(QString::fromLatin1(SshServer::password));
    ASSERT_TRUE(settled(*router));
    EXPECT_EQ(router->error(),
              QStringLiteral("Не удалось убедиться, что это устройство ходит через VPN роутера. Роутер через минуту сам вернёт всё как было"));
    EXPECT_FALSE(exists(QStringLiteral("/etc/rc.d/S99korvalink")));
    // The test allows up to 8 s for the router's temporary rule file to disappear once
    // confirmation has failed.
    EXPECT_TRUE(waitUntil([&] { return !exists(QStringLiteral("/sim/nft.korvalink")); }, 8000)); // the trial lapsed
}

TEST_F(RouterScreen, AChangedKeyAWrongPasswordAndNoSubscriptionAreWorded)
{
    AppState &s = signedIn();
    auto router = screen(s);
    // A pinned key that differs from the server's stops the installation, and the stored pin is
    // left as it was.
    prefs.store.setValue(pinKey, QStringLiteral("ssh-ed25519 SHA256:somebodyElse"));
    router->install(QString::fromLatin1(SshServer::password));
    ASSERT_TRUE(settled(*router));
    EXPECT_EQ(router->error(), QStringLiteral("Ключ роутера не совпадает с прошлым разом. Установка остановлена"));
    EXPECT_TRUE(router->keyChanged());
    EXPECT_EQ(prefs.store.value(pinKey).toString(), QStringLiteral("ssh-ed25519 SHA256:somebodyElse"));
    QSignalSpy closes(router.get(), &RouterController::closeRequested);
    // askSupport asks for the screen to close exactly once and leaves a support draft that begins
    // with the error text, not set to send by itself.
    router->askSupport();
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(s.supportDraft().value_or(QString()).startsWith(QStringLiteral("Ключ роутера не совпадает с прошлым разом")));
    EXPECT_FALSE(s.supportDraftSends()); // the router's name is the network's: the user sends it
    // The pin is removed so the next call gets past the key check and reaches the password check.
    prefs.store.remove(pinKey);

    router->remove(QStringLiteral("wrong"));
    ASSERT_TRUE(settled(*router));
    EXPECT_EQ(router->error(), QStringLiteral("Пароль не подошёл"));

    // The service now reports no active subscription; refreshMe loads this into the state, and
    // install then fails with the subscription wording.
    answerMeWith(R"({"ok":true,"subscription":{"active":false}})");
    runTask(s.refreshMe());
    router->install(QString::fromLatin1(SshServer::password));
    ASSERT_TRUE(settled(*router));
    EXPECT_EQ(router->error(), QStringLiteral("Нет активной подписки — продлите её во вкладке «Подписка»"));
}

TEST_F(RouterScreen, RemovalSaysSoAndPaymentOpensItsPage)
{
    AppState &s = signedIn();
    auto router = screen(s);
    QSignalSpy toasts(router.get(), &RouterController::toastRequested);
    // A successful removal shows a single toast, stays on Result and leaves no error.
    router->remove(QString::fromLatin1(SshServer::password));
    ASSERT_TRUE(settled(*router));
    EXPECT_EQ(router->step(), RouterController::Step::Result);
    EXPECT_EQ(router->error(), QString());
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.last().first().toString(), QStringLiteral("VPN удалён с роутера ✓"));

    router->pay();
    ASSERT_TRUE(waitUntil([&] { return opener.opened.size() == 1; }));
    EXPECT_EQ(opener.opened[0].path(), QStringLiteral("/pay/router-1m"));
    // The next pay request gets a 402 carrying a message, and that message is shown as a toast
    // exactly as sent.
    service.addFault({"/api/app/v1/router/pay", 402, R"({"ok":false,"error":"no","message":"Сначала продлите подписку"})"});
    router->pay();
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 2; }));
    EXPECT_EQ(toasts.last().first().toString(), QStringLiteral("Сначала продлите подписку"));
}

TEST_F(RouterScreen, LeavingThePageLetsTheInstallationFinishOnItsOwn)
{
    AppState &s = signedIn();
    auto router = screen(s);
    router->install(QString::fromLatin1(SshServer::password));
    // Destroying the controller right after install must not stop the remote work: the boot script
    // still appears and the key is still pinned.
    router.reset();
    EXPECT_TRUE(waitUntil([&] { return exists(QStringLiteral("/etc/rc.d/S99korvalink")); }, 20000));
    EXPECT_EQ(prefs.store.value(pinKey).toString(), server->hostKey);
}

TEST_F(RouterScreen, AConnectionLostDuringSetupIsWordedAsSuch)
{
    AppState &s = signedIn();
    auto router = screen(s);
    // This switch makes the package step hang, so the connection can be cut mid-setup; waiting for
    // the opkg update log line shows that step was reached.
    sim("opkg-hangs", "");
    router->install(QString::fromLatin1(SshServer::password));
    ASSERT_TRUE(waitUntil([&] { return read(QStringLiteral("/sim/log")).contains(QStringLiteral("opkg update")); }, 10000));
    server.reset(); // the router goes away, its sessions with it
    ASSERT_TRUE(settled(*router));
    EXPECT_EQ(router->error(),
              QStringLiteral("Связь с роутером прервалась. Если интернет пропал — подождите 2 минуты, роутер сам вернёт всё как было"));
}

TEST_F(RouterScreen, RulesThatNeverComeUpLeaveDirectInternet)
{
    AppState &s = signedIn();
    auto router = screen(s);
    // This switch keeps the VPN from ever coming up on the router; the rules are then rolled back
    // and no boot script is written.
    sim("xray-dies", "");
    router->install(QString::fromLatin1(SshServer::password));
    ASSERT_TRUE(settled(*router));
    EXPECT_EQ(router->error(), QStringLiteral("VPN на роутере не заработал. Роутер вернул всё как было — интернет работает напрямую"));
    EXPECT_FALSE(exists(QStringLiteral("/etc/rc.d/S99korvalink")));
    EXPECT_TRUE(waitUntil([&] { return !exists(QStringLiteral("/sim/nft.korvalink")); }, 8000));
}

TEST_F(RouterScreen, OffersFollowTheSubscriptionAndTheCatalogue)
{
    AppState &s = signedIn();
    // This controller is never probed, so its offers and texts come only from the account state
    // and the catalogue.
    RouterController router;
    router.setState(&s);
    EXPECT_FALSE(router.subscriptionOffer());
    EXPECT_EQ(router.priceLine(), QStringLiteral("Первые сутки бесплатно, дальше 150 ₽ в месяц."));
    EXPECT_EQ(router.trialPriceText(), QStringLiteral(": первые сутки бесплатно, дальше 150 ₽ в месяц"));
    // With the router add-on unpaid but payable the subscription offer appears; once it is paid,
    // both offers and the price line disappear.
    answerMeWith(R"({"ok":true,"subscription":{"active":true,"tariff":"Пробный период","router":{"paid":false,"can_pay":true}}})", 200, 1);
    runTask(s.refreshMe());
    EXPECT_TRUE(router.subscriptionOffer());
    answerMeWith(R"({"ok":true,"subscription":{"active":true,"tariff":"Пробный период","router":{"paid":true,"can_pay":true}}})", 200, 1);
    runTask(s.refreshMe());
    EXPECT_FALSE(router.subscriptionOffer());
    EXPECT_EQ(router.priceLine(), QString());
    EXPECT_FALSE(router.payOffer());
    // With no probe result the router name falls back to a generic word.
    EXPECT_EQ(router.routerName(), QStringLiteral("Роутер"));
}
