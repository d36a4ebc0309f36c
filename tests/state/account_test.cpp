/*
 * Checks what AppState does for a signed-in account against the fake service: payment watching,
 * sign-out, the support chat and the router link. AccountTest builds on StateFixture. Its signedIn
 * shortens the payment poll period, startPayment creates a payment through the API and returns its
 * id, and polls counts the status requests the service saw for one id. Each test shapes the
 * service with addFault before acting. The fields read as path, status, body, content type, delay
 * in milliseconds and a repeat count. Results are read back from AppState, the fake engine, the
 * secure and preference stores, and the service's request log.
 */
#include "support/app_state_probe.h"
#include "support/state_fixture.h"

#include <QSignalSpy>

namespace {
class AccountTest : public StateFixture {
public:
    // Hides the fixture's signedIn so every test here gets a 20 ms payment poll period. The
    // give-up test depends on this: it must reach the poll limit within its 20 s wait.
    AppState &signedIn()
    {
        AppState &s = StateFixture::signedIn();
        AppStateProbe::setPaymentPeriod(s, std::chrono::milliseconds(20));
        return s;
    }
    QString startPayment(AppState &s)
    {
        // The test relies on the answer carrying payment_id as a string. Without it, the get on
        // the next line fails before any watch starts.
        const Json answer = runTask(s.api()->post(QStringLiteral("/pay"), Json{{"tariff", "1m"}, {"devices", 2}, {"method", "sbp"}}));
        return QString::fromStdString(answer["payment_id"].get<std::string>());
    }
    int polls(const QString &id) const
    {
        int n = 0;
        // Counts only status polls whose query is exactly id=<id>, so polls for one payment are
        // never mixed with the other's. Each match adds the bool, 1 or 0.
        for (const auto &r : service.requests())
            n += r.path == "/api/app/v1/pay/status" && r.query == "id=" + id.toStdString();
        return n;
    }
};
} // namespace

TEST_F(AccountTest, PaidPaymentReloadsTheProfileAndSaysSoOnce)
{
    AppState &s = signedIn();
    QSignalSpy done(&s, &AppState::paymentCompleted);
    // Taken before the watch, so the check below proves that exactly one profile reload followed
    // the payment.
    const int profiles = count("/me");
    s.watchPayment(startPayment(s));
    EXPECT_TRUE(s.watchingPayment());
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    EXPECT_FALSE(s.watchingPayment());
    EXPECT_EQ(count("/me"), profiles + 1);
    // The fake profile starts with 27 days left, and the paid one-month tariff adds 30, so 57 is
    // expected.
    EXPECT_EQ(s.session().daysLeft(), 27 + 30);
    // The predicate is never true, so this just lets 100 ms of further polling pass. Any second
    // completion signal would show up in the count.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(done.count(), 1);
}

TEST_F(AccountTest, ASecondPaymentReplacesTheWatchAndAWatchGivesUp)
{
    // Every status poll now answers unpaid, so neither watch can complete, and the second one can
    // only end by reaching its limit.
    service.addFault({"/api/app/v1/pay/status", 200, R"({"ok":true,"paid":false})", "application/json", 0, -1});
    AppState &s = signedIn();
    const QString first = startPayment(s), second = startPayment(s);
    s.watchPayment(first);
    ASSERT_TRUE(waitUntil([&] { return polls(first) >= 2; }));
    s.watchPayment(second);
    // Snapshot taken right after the replacement. Any later poll of the first payment would mean
    // the old watch was still running.
    const int firstPolls = polls(first);
    ASSERT_TRUE(waitUntil([&] { return !s.watchingPayment(); }, 20000));
    EXPECT_EQ(polls(first), firstPolls);
    // The replacing watch polls exactly the limit number of times before it stops watching.
    EXPECT_EQ(polls(second), AppState::paymentPollLimit);
}

TEST_F(AccountTest, PollsThatFailOrAnswerOddlyKeepWatching)
{
    // Together with the next fault, the first status answers are odd (a string "true" for paid) or
    // a 503 HTML page. Neither kind may end the watch, which still has to complete.
    service.addFault({"/api/app/v1/pay/status", 200, R"({"ok":true,"paid":"true"})", "application/json", 0, 2});
    service.addFault({"/api/app/v1/pay/status", 503, "<html>", "text/html", 0, 2});
    AppState &s = signedIn();
    QSignalSpy done(&s, &AppState::paymentCompleted);
    s.watchPayment(startPayment(s));
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
}

TEST_F(AccountTest, SignOutEndsEverythingTheSessionHeld)
{
    AppState &s = signedIn();
    runTask(s.connectVpn());
    ASSERT_EQ(s.connection().status(), AppState::VpnStatus::On);
    // After this the conversation holds three messages, so the check below shows sign-out
    // returning it to the greeting alone.
    runTask(s.sendSupport(QStringLiteral("Привет")));
    s.watchPayment(startPayment(s));

    runTask(s.logout());
    EXPECT_FALSE(engine->running);
    EXPECT_FALSE(s.session().loggedIn());
    EXPECT_FALSE(s.session().hasProfile());
    EXPECT_FALSE(s.watchingPayment());
    // The token must be gone from both the secure store and the preference fallback.
    EXPECT_FALSE(secure.items.contains(QStringLiteral("kl_token")));
    EXPECT_FALSE(prefs.store.value(QStringLiteral("kl_token")).isValid());
    ASSERT_EQ(s.support().messages().size(), 1);
    EXPECT_EQ(s.support().messages()[0].text, SupportChat::greeting);
    const auto requests = service.requests();
    const auto logout = std::find_if(requests.begin(), requests.end(),
                                     [](const auto &r) { return r.path == "/api/app/v1/auth/logout"; });
    ASSERT_NE(logout, requests.end());
    // The logout call still carried the token, so it has to be sent before the stored token is
    // erased.
    EXPECT_TRUE(logout->hasAuthorization);
}

TEST_F(AccountTest, ASessionEndedElsewhereTakesTheConversationAndItsLateAnswerWithIt)
{
    AppState &s = signedIn();
    runTask(s.sendSupport(QStringLiteral("моя ссылка?")));
    ASSERT_EQ(s.support().messages().size(), 3);
    s.openSupport(QStringLiteral("черновик"));
    // Status 0 with a delay holds back the normal chat answer for 500 ms, so the send below is
    // still in flight when the session ends.
    service.addFault({"/api/app/v1/support/chat", 0, "", "application/json", 500, 1});
    QCoro::Task<> late = s.sendSupport(QStringLiteral("ещё вопрос"));
    // Only the next profile request is refused with 401, as if the token was revoked on another
    // device.
    service.addFault({"/api/app/v1/me", 401, R"({"ok":false,"error":"unauthorized"})", "application/json", 0, 1});
    EXPECT_ANY_THROW(runTask(s.refreshMe())); // the session ended elsewhere
    ASSERT_TRUE(waitUntil([&] { return !s.session().loggedIn(); }));
    // Ending the session resets the chat to the greeting and drops the pending draft.
    EXPECT_EQ(s.support().messages().size(), 1);
    EXPECT_FALSE(s.hasSupportDraft());

    runTask(s.saveToken(Json{{"token", service.newSession()}})); // signed in again
    ASSERT_TRUE(s.session().loggedIn());
    // The delayed answer belongs to the conversation that was discarded. It must not be added to
    // the new one, and it must still clear the busy flag.
    runTask(std::move(late)); // the answer to the old conversation arrives now
    ASSERT_EQ(s.support().messages().size(), 1);
    EXPECT_EQ(s.support().messages()[0].text, SupportChat::greeting);
    EXPECT_FALSE(s.support().busy());
}

TEST_F(AccountTest, SignOutWithoutTheServiceStillSignsOut)
{
    // Logout fails with an HTML 503 every time. Local sign-out must not depend on the service's
    // answer.
    service.addFault({"/api/app/v1/auth/logout", 503, "<html>", "text/html", 0, -1});
    AppState &s = signedIn();
    runTask(s.logout());
    EXPECT_FALSE(s.session().loggedIn());
    EXPECT_FALSE(secure.items.contains(QStringLiteral("kl_token")));
}

TEST_F(AccountTest, SupportConversation)
{
    AppState &s = signedIn();
    // A message of only spaces is not sent, so the conversation stays at the greeting.
    runTask(s.sendSupport(QStringLiteral("   ")));
    EXPECT_EQ(s.support().messages().size(), 1);

    runTask(s.sendSupport(QStringLiteral("  Дайте ссылку и человека  ")));
    ASSERT_EQ(s.support().messages().size(), 3);
    // The user's text is stored trimmed, without the surrounding spaces.
    EXPECT_EQ(s.support().messages()[1].text, QStringLiteral("Дайте ссылку и человека"));
    EXPECT_TRUE(s.support().messages()[1].fromUser);
    const ChatMessage &reply = s.support().messages()[2];
    EXPECT_FALSE(reply.fromUser);
    ASSERT_EQ(reply.items.size(), 2);
    EXPECT_EQ(reply.items[0].toMap()[QStringLiteral("kind")], QStringLiteral("link"));
    EXPECT_TRUE(reply.items[0].toMap()[QStringLiteral("link")].toString().contains(QStringLiteral("/sub/")));
    EXPECT_EQ(reply.items[1].toMap()[QStringLiteral("kind")], QStringLiteral("human"));

    // Replies the service words oddly, refuses, or never sends.
    const struct {
        // HTTP status the fake chat endpoint returns for this case.
        int status;
        const char *body;
        int delayMs;
        const char *expected;
        // How many reply items must survive parsing. Malformed entries are dropped rather than
        // failing the reply.
        int items;
    } cases[] = {
        {200, R"({"ok":true,"items":[{"kind":"link"},{"kind":"human","url":5},{"kind":"sticker"},7]})", 0, "", 1},
        {200, R"({"ok":true,"answer":42,"items":{"kind":"link"}})", 0, "42", 0},
        {429, R"({"ok":false,"error":"slow_down","message":"Слишком много сообщений"})", 0, "Слишком много сообщений", 0},
        {502, "<html>", 0, "Что-то пошло не так. Попробуйте ещё раз", 0},
    };
    for (const auto &c : cases) {
        service.addFault({"/api/app/v1/support/chat", c.status, c.body, "application/json", c.delayMs, 1});
        // A 10,000-character message is still sent. Each case then checks the last message and
        // that busy was cleared, whatever the answer.
        runTask(s.sendSupport(QString(10000, QLatin1Char('x'))));
        const ChatMessage &last = s.support().messages().last();
        EXPECT_EQ(last.text, QString::fromUtf8(c.expected)) << c.body;
        EXPECT_EQ(last.items.size(), c.items) << c.body;
        EXPECT_FALSE(s.support().busy());
    }
    // With the service gone the request cannot connect, and the chat shows the no-connection text
    // instead of the generic failure.
    service.stop();
    runTask(s.sendSupport(QStringLiteral("есть кто?")));
    EXPECT_EQ(s.support().messages().last().text, QStringLiteral("Нет связи с сервером. Проверьте интернет и напишите ещё раз."));
}

TEST_F(AccountTest, OneSupportMessageAtATimeAndTheDraftIsHandedOverOnce)
{
    // Delays the next chat answer by 300 ms so the first send is still waiting when the second
    // arrives.
    service.addFault({"/api/app/v1/support/chat", 0, "", "application/json", 300, 1});
    AppState &s = signedIn();
    QCoro::Task<> first = s.sendSupport(QStringLiteral("первое"));
    ASSERT_TRUE(s.support().busy());
    runTask(s.sendSupport(QStringLiteral("второе"))); // ignored while the first waits
    runTask(std::move(first));
    // Greeting, first message and its reply. The second message was neither added nor sent.
    EXPECT_EQ(s.support().messages().size(), 3);

    s.openSupport(QStringLiteral("Не подключается"));
    EXPECT_TRUE(s.hasSupportDraft());
    EXPECT_EQ(s.takeSupportDraft(), QStringLiteral("Не подключается"));
    // Taking the draft empties it, so a second take returns an empty string.
    EXPECT_EQ(s.takeSupportDraft(), QString());
}

TEST_F(AccountTest, TheRouterUrlIsThePersonalLinkForRoutersWithTheChosenCountry)
{
    AppState &s = signedIn();
    const QString link = *s.session().personalLink();
    // With no country chosen, only the router format is appended to the personal link.
    EXPECT_EQ(runTask(s.routerUrl()), link + QStringLiteral("?format=router"));
    runTask(s.selectServer(QStringLiteral("de")));
    EXPECT_EQ(runTask(s.routerUrl()), link + QStringLiteral("?format=router&country=de"));

    // An inactive subscription is asked again first; without a link there is nothing to fetch.
    answerMeWith(R"({"ok":true,"subscription":{"active":false}})");
    // The profile now has an inactive subscription and no link, which makes routerUrl ask for the
    // profile again before refusing.
    runTask(s.refreshMe());
    // Request count before routerUrl. The last check shows that it adds exactly one request.
    const auto asked = service.requests().size();
    try {
        runTask(s.routerUrl());
        ADD_FAILURE() << "a link without a subscription";
    } catch (const ApiError &e) {
        EXPECT_EQ(e.code, QStringLiteral("no_sub"));
        EXPECT_EQ(e.message(), QStringLiteral("Нет активной подписки — продлите её во вкладке «Подписка»"));
    }
    EXPECT_EQ(service.requests().size(), asked + 1); // the profile, once more
}
