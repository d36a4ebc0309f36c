/*
 * Drives the subscription, profile and support controllers against a signed-in AppState and the
 * development service. It checks their texts, signals, clipboard contents and opened pages. Faults
 * queued on the service produce failing or odd answers, and waitUntil lets the asynchronous
 * requests finish before each check. The fixture's signedIn() also waits for the catalogue config
 * and sets a 20 ms payment period through the probe.
 */
#include "app/error_log.h"
#include "support/app_state_probe.h"
#include "support/state_fixture.h"
#include "ui/screens/account/profile_controller.h"
#include "ui/screens/account/subscription_controller.h"
#include "ui/screens/support/support_controller.h"

#include <QSignalSpy>

namespace {
class AccountScreens : public StateFixture {
public:
    AppState &signedIn()
    {
        AppState &s = StateFixture::signedIn();
        // Waits up to the default five seconds; the test goes on even if the config never arrives.
        waitUntil([&] { return s.catalogue().config().has_value(); });
        AppStateProbe::setPaymentPeriod(s, std::chrono::milliseconds(20));
        return s;
    }
};
} // namespace

TEST_F(AccountScreens, PricesFollowTheDevicesAndTheChoice)
{
    SubscriptionController plan;
    plan.setState(&signedIn());
    EXPECT_EQ(plan.selectedTariff(), QStringLiteral("1m")); // the first tariff by default
    EXPECT_EQ(plan.deviceBase(), 2);
    EXPECT_EQ(plan.deviceUpper(), 10);
    // The demo account: 199 a month, 50 per extra device, first month 99, discount 10 %.
    EXPECT_EQ(plan.sbpLabel(), QStringLiteral("Оплатить 99\u00A0₽ через СБП"));
    // At the base count there are no extra devices, so there is no extra line.
    EXPECT_EQ(plan.extraLine(), QString());
    plan.setDeviceCount(5);
    // Five devices are three above the base of two: 3 × 50 = 150, added to the first month's 99,
    // gives 249.
    EXPECT_EQ(plan.sbpLabel(), QStringLiteral("Оплатить 249\u00A0₽ через СБП"));
    EXPECT_EQ(plan.extraLine(), QStringLiteral("В том числе дополнительные устройства (3): +150\u00A0₽"));
    EXPECT_EQ(plan.payDays(), QStringLiteral("Хватит на 57 дней")); // 30 + the 27 days left
    EXPECT_EQ(plan.payDescription(),
              QStringLiteral("К оплате 249 рублей. Подписка будет действовать ещё 57 дней. Без автосписаний."));
    plan.setDeviceCount(40);
    // 40 is held to the upper bound of 10.
    EXPECT_EQ(plan.deviceCount(), 10);
    // The spies start after the clamp, so they count only what the tariff choice sends.
    QSignalSpy rowsChanged(plan.tariffs(), &QAbstractItemModel::dataChanged);
    QSignalSpy rowsReset(plan.tariffs(), &QAbstractItemModel::modelReset);
    QSignalSpy choice(&plan, &SubscriptionController::selectedTariffChanged);
    QSignalSpy price(&plan, &SubscriptionController::sbpLabelChanged);
    QSignalSpy status(&plan, &SubscriptionController::activeChanged);
    QSignalSpy devices(&plan, &SubscriptionController::deviceCountChanged);
    plan.selectTariff(QStringLiteral("3m"));
    // Each property tells its own change: the status and the device count did not change.
    EXPECT_EQ(choice.count(), 1);
    EXPECT_EQ(price.count(), 1);
    EXPECT_EQ(status.count(), 0);
    EXPECT_EQ(devices.count(), 0);
    EXPECT_EQ(plan.tariffs()->rows()[1][QStringLiteral("selected")], true);
    EXPECT_EQ(plan.tariffs()->rows()[1][QStringLiteral("perMonth")], QStringLiteral("166\u00A0₽ / мес"));
    EXPECT_EQ(rowsChanged.count(), 2); // the card left and the card chosen, nothing rebuilt
    EXPECT_EQ(rowsReset.count(), 0);
    plan.selectTariff(QStringLiteral("gone"));
    // An unknown tariff id leaves nothing chosen, and the label loses its amount.
    EXPECT_FALSE(plan.hasChosen());
    EXPECT_EQ(plan.sbpLabel(), QStringLiteral("Оплатить через СБП"));
    EXPECT_FALSE(plan.renewalDue());
    EXPECT_EQ(plan.tone(), QColor(0xFF34D399));
}

TEST_F(AccountScreens, APaymentOpensItsPageAndIsWatchedUntilPaid)
{
    AppState &s = signedIn();
    SubscriptionController plan;
    plan.setState(&s);
    QSignalSpy done(&s, &AppState::paymentCompleted);
    QSignalSpy toasts(&plan, &SubscriptionController::toastRequested);
    opener.works = false; // a page that did not open still gets watched, its address copied
    plan.pay(QStringLiteral("sbp"));
    // Waits up to five seconds for the state to report the payment completed.
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    // The fake records an attempt even when it cannot open it, so the one entry is the payment
    // page.
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].path().startsWith(QStringLiteral("/pay/pay-")));
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.first().first().toString(), QStringLiteral("Не удалось открыть страницу — ссылка скопирована"));
    EXPECT_EQ(clipboard.content, opener.opened[0].toString());
    EXPECT_FALSE(plan.busy());
}

TEST_F(AccountScreens, PaymentAnswersThatCannotBeFollowedSayNoConnection)
{
    AppState &s = signedIn();
    SubscriptionController plan;
    plan.setState(&s);
    QSignalSpy toasts(&plan, &SubscriptionController::toastRequested);
    // Each case queues a single /pay answer. A missing or non-string url, a file: or app scheme,
    // or no payment_id all end in the no-connection toast and no watch. A 402 shows the service's
    // own message. A numeric payment_id with an https url is opened and watched.
    const struct {
        int status;
        const char *body;
        const char *toast;
        bool watched;
    } cases[] = {
        {200, R"({"ok":true,"payment_id":"p1"})", "Нет связи с сервером", false},
        {200, R"({"ok":true,"url":5,"payment_id":"p1"})", "Нет связи с сервером", false},
        {200, R"({"ok":true,"url":"file:///etc/passwd","payment_id":"p1"})", "Нет связи с сервером", false},
        {200, R"({"ok":true,"url":"myapp://pay","payment_id":"p1"})", "Нет связи с сервером", false},
        {200, R"({"ok":true,"url":"https://bank.example/pay"})", "Нет связи с сервером", false},
        {402, R"({"ok":false,"error":"limit","message":"Слишком много платежей"})", "Слишком много платежей", false},
        {200, R"({"ok":true,"url":"https://bank.example/pay","payment_id":17})", nullptr, true},
    };
    for (const auto &c : cases) {
        service.addFault({"/api/app/v1/pay", c.status, c.body, "application/json", 0, 1});
        // Cleared for each case so the checks see only this payment's toast and page.
        toasts.clear();
        opener.opened.clear();
        plan.pay(QStringLiteral("crypto"));
        // Cases with a toast wait for it, and the accepted case waits for its page; either way the
        // controller must be idle.
        ASSERT_TRUE(waitUntil([&] { return !plan.busy() && (c.toast ? toasts.count() == 1 : opener.opened.size() == 1); }))
            << c.body;
        if (c.toast) {
            EXPECT_EQ(toasts.first().first().toString(), QString::fromUtf8(c.toast)) << c.body;
            EXPECT_TRUE(opener.opened.isEmpty()) << c.body;
        }
        EXPECT_EQ(s.watchingPayment(), c.watched) << c.body;
    }
}

TEST_F(AccountScreens, TheLinkCopiesWithItsSchemeAndTheBadgeGoes)
{
    SubscriptionController plan;
    plan.setState(&signedIn());
    ASSERT_TRUE(plan.link().startsWith(QStringLiteral("http://127.0.0.1:")));
    plan.copyLink();
    EXPECT_EQ(clipboard.content, plan.link());
    EXPECT_TRUE(plan.copied());
    // A never-true condition simply runs the event loop for one second.
    waitUntil([] { return false; }, 1000);
    plan.copyLink(); // a second tap does not extend the first one's time
    ASSERT_TRUE(waitUntil([&] { return !plan.copied(); }, 2000));
}

TEST_F(AccountScreens, ProfileHeaderRotationAndTerms)
{
    AppState &s = signedIn();
    ProfileController profile;
    profile.setState(&s);
    EXPECT_EQ(profile.displayName(), QStringLiteral("Демо"));
    EXPECT_EQ(profile.signInLine(), QStringLiteral("Вход через Telegram Демо-аккаунт"));
    EXPECT_EQ(profile.avatarSeed(), 100500);

    QSignalSpy toasts(&profile, &ProfileController::toastRequested);
    // Read before rotating so the new link can be told apart from it.
    const QString before = *s.session().personalLink();
    profile.rotateLink();
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toasts.first().first().toString(), QStringLiteral("Новая ссылка готова ✓"));
    EXPECT_NE(*s.session().personalLink(), before);

    // Queued once, so only the second rotation gets the 429 and its message.
    service.addFault({"/api/app/v1/link/rotate", 429, R"({"ok":false,"error":"x","message":"Подождите минуту"})", "application/json", 0, 1});
    profile.rotateLink();
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 2; }));
    EXPECT_EQ(toasts.last().first().toString(), QStringLiteral("Подождите минуту"));

    profile.openTerms();
    ASSERT_TRUE(waitUntil([&] { return opener.opened.size() == 1; }));
    EXPECT_EQ(opener.opened[0].toString(), QString::fromStdString(service.origin()) + QStringLiteral("/terms"));
    // Opening the terms page raises no toast while the opener works.
    EXPECT_EQ(toasts.count(), 2);
    // Nothing could open it: the address is copied and the screen says so.
    opener.works = false;
    profile.openTerms();
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 3; }));
    EXPECT_EQ(toasts.last().first().toString(), QStringLiteral("Не удалось открыть страницу — ссылка скопирована"));
    // The failed attempt is recorded too, as opened[1], and its address is the one copied.
    EXPECT_EQ(clipboard.content, opener.opened[1].toString());
    opener.works = true;

    // Each /me answer is used once; refreshMe() reloads the profile the controller reads.
    answerMeWith(R"({"ok":true,"account":{"kind":"phone","title":"+7 999"}})", 200, 1);
    runTask(s.refreshMe());
    EXPECT_EQ(profile.displayName(), QStringLiteral("+7 999"));
    EXPECT_EQ(profile.signInLine(), QStringLiteral("Вход по номеру телефона"));
    // A Telegram account with only an id: the name falls back to Вы, the sign-in line has an empty
    // tail and the avatar seed is 0.
    answerMeWith(R"({"ok":true,"account":{"telegram_id":"12"}})", 200, 1);
    runTask(s.refreshMe());
    EXPECT_EQ(profile.displayName(), QStringLiteral("Вы"));
    EXPECT_EQ(profile.signInLine(), QStringLiteral("Вход через Telegram "));
    EXPECT_EQ(profile.avatarSeed(), 0);
}

TEST_F(AccountScreens, SupportSendsTheReportOnceAndOpensOnlyWebAddresses)
{
    static ScratchPreferences logStore; // the log keeps its store for the rest of the run
    // ErrorLog is global; installing and clearing it gives this test a known three-line log.
    ErrorLog::install(logStore.store);
    ErrorLog::clear();
    for (const char *line : {"первая", "вторая", "третья"})
        ErrorLog::add(QString::fromUtf8(line));
    AppState &s = signedIn();
    s.openSupport(QStringLiteral("Не подключается")); // before the tab exists
    SupportController support;
    QSignalSpy drafts(&support, &SupportController::draftArrived);
    support.setState(&s);
    ASSERT_TRUE(waitUntil([&] { return drafts.count() == 1; }));
    EXPECT_EQ(drafts.first().first().toString(), QStringLiteral("Не подключается"));
    EXPECT_TRUE(drafts.first().at(1).toBool());
    // Another 50 ms of events must bring no second draft: the draft is delivered once.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(drafts.count(), 1);

    EXPECT_EQ(support.reportLines(), 3);
    ErrorLog::add(QStringLiteral("четвёртая")); // the tab lives for the whole run: it follows the log
    EXPECT_EQ(support.reportLines(), 4);
    // Whitespace-only text is refused and sends nothing.
    EXPECT_FALSE(support.send(QStringLiteral("   ")));
    support.setAttach(true);
    ASSERT_TRUE(support.send(QStringLiteral("Помогите")));
    // A sent report empties the log and turns attach off; lines added later are counted afresh.
    EXPECT_EQ(support.reportLines(), 0);
    EXPECT_FALSE(support.attach());
    EXPECT_TRUE(ErrorLog::recent().isEmpty());
    ErrorLog::add(QStringLiteral("после отправки"));
    EXPECT_EQ(support.reportLines(), 1);
    ASSERT_TRUE(waitUntil([&] { return !s.support().busy(); }));
    // The sent text is read from index 1 of the support messages once the request is over.
    const QString sent = s.support().messages()[1].text;
    // The typed text comes first, then a blank line, then the attached log lines.
    EXPECT_TRUE(sent.startsWith(QStringLiteral("Помогите\n\n"))) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("третья"))) << sent.toStdString();

    // Only https addresses open: file, tg and even plain http are refused.
    EXPECT_FALSE(support.openHuman(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(support.openHuman(QStringLiteral("tg://resolve?domain=x")));
    EXPECT_FALSE(support.openHuman(QStringLiteral("http://example.com/")));
    EXPECT_TRUE(support.openHuman(QStringLiteral("https://t.me/support")));
    ASSERT_TRUE(waitUntil([&] { return opener.opened.size() == 1; }));
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("https://t.me/support")));
    support.copy(QStringLiteral("https://l/x"));
    EXPECT_EQ(clipboard.content, QStringLiteral("https://l/x"));
}

TEST_F(AccountScreens, AStateThatGoesWhileAPaymentIsAskedForLeavesNothingBusy)
{
    SubscriptionController plan;
    plan.setState(&signedIn());
    // This /pay fault is used once; the controller must be busy, with the request recorded, before
    // the state goes.
    service.addFault({"/api/app/v1/pay", 0, "", "application/json", 5000, 1});
    plan.pay(QStringLiteral("sbp"));
    ASSERT_TRUE(waitUntil([&] { return plan.busy() && !service.requests().empty() && service.requests().back().path == "/api/app/v1/pay"; }));
    state.reset(); // the request in flight ends with its owner
    // Dropping the state mid-request must leave the controller idle.
    EXPECT_FALSE(plan.busy());
}
