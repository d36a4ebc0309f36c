/*
 * Checks how AppState starts, keeps and loses a session, syncs the profile and loads the public
 * catalogue, all against the fake service. StateFixture supplies the preference and secure stores,
 * the service and its request log, the activity tracker and make, which builds an AppState,
 * optionally against another base URL. signIn stores a token before make, settle lets background
 * work finish, and state.reset destroys the instance so that a second make reads only what was
 * stored. The last test drives SessionState directly to pin down when a new profile counts as a
 * change.
 */
#include "support/state_fixture.h"
#include "support/app_state_probe.h"
#include "support/run_task.h"
#include "support/signal_counter.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Storage key of the session token, used in both the secure store and the preference fallback.
const QString tokenKey = QStringLiteral("kl_token");
// Storage key of the cached profile document in the secure store.
const QString profileKey = QStringLiteral("kl_profile");
} // namespace

using AppStateTest = StateFixture;

TEST_F(AppStateTest, FirstStartCreatesTheInstallIdAndEveryRequestCarriesIt)
{
    signIn();
    runTask(make().init());
    settle();
    const QString id = prefs.store.stringValue(QStringLiteral("install_id"));
    // A fresh install id is 16 lowercase hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(id).hasMatch()) << id.toStdString();

    state.reset();
    runTask(make().init()); // a later run keeps it
    settle();
    EXPECT_EQ(prefs.store.stringValue(QStringLiteral("install_id")), id);
    const auto requests = service.requests();
    // At least six requests across both starts, and each of them carries the same install id.
    EXPECT_GE(requests.size(), 6u);
    for (const auto &r : requests)
        EXPECT_EQ(r.installId, id.toStdString()) << r.path;
}

TEST_F(AppStateTest, SignedOutStartAsksOnlyForThePublicCatalogue)
{
    AppState &s = make();
    runTask(s.init());
    settle();
    // Signed out, the app is still ready and reaches the UI without a profile.
    EXPECT_TRUE(s.ready());
    EXPECT_FALSE(s.session().loggedIn());
    ASSERT_TRUE(waitUntil([&] { return s.catalogue().config().has_value(); })); // the catalogue loads without waiting
    EXPECT_EQ(count("/me"), 0);
    EXPECT_EQ(count("/servers"), 1);
    EXPECT_EQ(count("/config"), 1);
    for (const auto &r : service.requests())
        EXPECT_FALSE(r.hasAuthorization) << r.path;
    EXPECT_EQ(s.catalogue().countries().size(), 4);
    EXPECT_EQ(s.catalogue().countries()[0].id, QStringLiteral("nl"));
    // The periodic sync timer runs even without a session.
    EXPECT_TRUE(s.syncTimerActive());
}

TEST_F(AppStateTest, CachedProfileLeavesTheSplashBeforeTheServiceAnswers)
{
    signIn();
    secure.items[profileKey] = QStringLiteral(R"({"subscription":{"active":true,"days_left":5}})");
    // Holds the profile answer back by 800 ms, so readiness can only come from the cached profile.
    service.addFault({"/api/app/v1/me", 0, "", "", 800, 1});
    AppState &s = make();
    QCoro::Task<> init = s.init();
    ASSERT_TRUE(waitUntil([&] { return s.ready(); }));
    EXPECT_EQ(s.session().daysLeft(), 5); // the cached account, while "/me" is still on its way
    runTask(std::move(init));
    EXPECT_EQ(s.session().daysLeft(), 27);
    EXPECT_TRUE(s.session().subActive());
    // A plain-http link is accepted here only because the fake service runs on this machine, as
    // the personal_link cases below require.
    EXPECT_EQ(s.session().personalLink()->left(7), QStringLiteral("http://"));
    // The live profile replaces the cache.
    EXPECT_TRUE(waitUntil([&] { return secure.items.value(profileKey).contains("Демо"); }));
}

TEST_F(AppStateTest, RefusedSessionAtStartErasesItAndShowsTheNotice)
{
    // The service rejects this token, while a cached profile and a preference copy of a token also
    // exist.
    secure.items[tokenKey] = QStringLiteral("expired-token");
    secure.items[profileKey] = QStringLiteral(R"({"subscription":{}})");
    prefs.store.setValue(tokenKey, QStringLiteral("old-fallback"));
    AppState &s = make();
    runTask(s.init());
    EXPECT_TRUE(s.ready());
    EXPECT_FALSE(s.session().loggedIn());
    EXPECT_FALSE(s.session().profile().has_value());
    ASSERT_TRUE(waitUntil([&] { return s.session().signedOutNotice().has_value(); }));
    EXPECT_EQ(*s.session().signedOutNotice(), QStringLiteral("Вход завершён на другом устройстве или истёк. Войдите снова"));
    // Both the token and the cached profile are erased from the secure store, and the preference
    // copy goes too.
    EXPECT_TRUE(secure.items.isEmpty());
    EXPECT_FALSE(prefs.store.value(tokenKey).isValid());
}

TEST_F(AppStateTest, ForcedSignOutWithTheTunnelUpSwitchesItOff)
{
    signIn();
    AppState &s = make();
    // The engine reports a running tunnel before init, so the app starts out with status On.
    engine->running = true;
    runTask(s.init());
    EXPECT_EQ(s.connection().status(), AppState::VpnStatus::On);

    answerMeWith(R"({"ok":false,"error":"unauthorized","message":"Войдите снова"})", 401);
    EXPECT_THROW(runTask(s.refreshMe()), ApiError);
    ASSERT_TRUE(waitUntil([&] { return s.session().signedOutNotice().has_value(); }));
    EXPECT_EQ(*s.session().signedOutNotice(),
              QStringLiteral("Вход завершён на другом устройстве или истёк — VPN выключен. Войдите снова"));
    EXPECT_EQ(s.connection().status(), AppState::VpnStatus::Off);
    EXPECT_EQ(engine->stops, 1);
    EXPECT_FALSE(s.session().loggedIn());
}

TEST_F(AppStateTest, UnreachableServiceWithoutCacheStillReachesTheTabsWithoutProfile)
{
    signIn();
    // Port 9 on this machine answers nothing useful, so every request fails.
    AppState &s = make("http://127.0.0.1:9");
    runTask(s.init());
    EXPECT_TRUE(s.ready());
    // The stored token keeps the session signed in. Without a profile, every derived value falls
    // back to its default.
    EXPECT_TRUE(s.session().loggedIn());
    EXPECT_FALSE(s.session().profile().has_value());
    EXPECT_FALSE(s.session().subActive());
    EXPECT_EQ(s.session().daysLeft(), 0);
    EXPECT_EQ(s.session().personalLink(), std::nullopt);
}

TEST_F(AppStateTest, SyncFetchesOnlyWhileVisibleAndNotifiesOnlyOnChange)
{
    signIn();
    AppState &s = make();
    runTask(s.init());
    settle();
    QSignalSpy spy(&s.session(), &SessionState::profileChanged);
    const int before = count("/me");

    activity.shown.set(false);
    // A pass while the window is hidden makes no profile request.
    runTask(s.sync());
    EXPECT_EQ(count("/me"), before);

    // Showing the window runs a pass at once; the profile is unchanged, so nobody redraws.
    activity.shown.set(true);
    // Waits for the profile request and for the pass to finish, so the tick count and signal
    // checks read a settled state.
    ASSERT_TRUE(waitUntil([&] { return count("/me") == before + 1 && !s.syncing(); }));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(s.syncTicks(), 1);

    // Same content in another key order counts as a change.
    Json reordered = Json::object();
    // The rebuild copies every key except ok and then adds ok last, so only the key order differs
    // from the current document.
    const Json current = s.session().profile()->document;
    for (auto it = current.items().begin(); it != current.items().end(); ++it)
        if (it.key() != "ok")
            reordered[it.key()] = it.value();
    reordered["ok"] = true;
    // The rebuilt document answers exactly one profile request, the sync below.
    answerMeWith(reordered.dump(), 200, 1);
    runTask(s.sync());
    EXPECT_EQ(spy.count(), 1);
    // The stored document keeps the order in which the keys were received.
    EXPECT_EQ(s.session().profile()->document.dump(), reordered.dump());
}

TEST_F(AppStateTest, FailedSyncPassesAreNotCountedAndEveryTwentiethReloadsTheCatalogue)
{
    signIn();
    AppState &s = make();
    runTask(s.init());
    settle();
    // One failing profile answer with a non-JSON body.
    answerMeWith("oops", 500, 1);
    EXPECT_THROW(runTask(s.sync()), ApiError);
    // The failed pass throws and is not counted, so tick numbering only moves on success.
    EXPECT_EQ(s.syncTicks(), 0);
    EXPECT_FALSE(s.syncing());

    const int servers = count("/servers");
    for (int i = 0; i < 19; ++i)
        runTask(s.sync());
    // Passes 1 to 19 reload nothing. The catalogue reload comes on tick 20, a multiple of twenty.
    EXPECT_EQ(count("/servers"), servers);
    runTask(s.sync());
    EXPECT_EQ(s.syncTicks(), 20);
    EXPECT_EQ(count("/servers"), servers + 1);
}

TEST_F(AppStateTest, CatalogueKeepsNewCountriesWhenTheConfigurationFails)
{
    // Every configuration request fails, while the server list still loads.
    service.addFault({"/api/app/v1/config", 503, "<html>down</html>", "text/html", 0, -1});
    AppState &s = make();
    runTask(s.init());
    // The start's own load may still be on its way under a slow run: its countries first.
    ASSERT_TRUE(waitUntil([&] { return s.catalogue().countries().size() == 4; }));
    settle();
    SignalCounter catalogue(s.catalogue());
    runTask(s.loadPublic());
    EXPECT_EQ(s.catalogue().countries().size(), 4);
    EXPECT_FALSE(s.catalogue().config().has_value());
    // The countries stay unchanged and no signal fires when the same list arrives again.
    EXPECT_EQ(catalogue.count(), 0); // the same countries again: nothing to redraw
}

TEST_F(AppStateTest, SaveTokenStoresNothingUnlessTheProfileLoads)
{
    AppState &s = make();
    runTask(s.init());
    settle();

    // A response without a token, or with a non-string token, is rejected before anything is
    // stored.
    EXPECT_THROW(runTask(s.saveToken(Json{{"ok", true}})), std::exception);
    EXPECT_THROW(runTask(s.saveToken(Json{{"token", 5}})), std::exception);
    EXPECT_FALSE(s.session().loggedIn());

    answerMeWith(R"({"ok":false,"error":"blocked","message":"Аккаунт заблокирован"})", 403, 1);
    // The token is kept only if its profile loads. A 403 on the profile leaves nothing in either
    // store.
    EXPECT_THROW(runTask(s.saveToken(Json{{"token", service.newSession()}})), ApiError);
    EXPECT_FALSE(s.session().loggedIn());
    EXPECT_FALSE(secure.items.contains(tokenKey));
    EXPECT_FALSE(prefs.store.value(tokenKey).isValid());

    const std::string token = service.newSession();
    runTask(s.saveToken(Json{{"ok", true}, {"token", token}}));
    EXPECT_TRUE(s.session().loggedIn());
    EXPECT_TRUE(s.session().profile().has_value());
    // On success the token goes to the secure store.
    EXPECT_EQ(secure.items.value(tokenKey), QString::fromStdString(token));
}

TEST_F(AppStateTest, DerivedValuesFollowTheProfile)
{
    signIn();
    AppState &s = make();
    runTask(s.init());
    settle();
    answerMeWith(R"({"ok":true,"subscription":{"active":"true","days_left":2.9,"link":"https://l/x"}})", 200, 1);
    // "active" as a string reads as false, 2.9 days truncates to 2, and without personal_link the
    // plain link is used.
    runTask(s.refreshMe());
    EXPECT_EQ(s.session().daysLeft(), 2);
    EXPECT_FALSE(s.session().subActive());
    EXPECT_EQ(s.session().personalLink(), QStringLiteral("https://l/x"));

    // A value of the wrong type reads as the key's default.
    const struct {
        // Profile document for this case, always starting with an opening brace.
        const char *profile;
        // Expected daysLeft. -3.7 truncates toward zero to -3, and 1e300 clamps to INT_MAX,
        // 2147483647.
        int days;
        // Expected personal link, or null for none. A personal_link that is not a string falls
        // back to link, while an http link to another host and a file link yield none.
        const char *link;
    } cases[] = {
        {R"({"subscription":null})", 0, nullptr},
        {R"({"subscription":"monthly"})", 0, nullptr},
        {R"({"subscription":{"active":true,"days_left":"5","personal_link":7,"link":"https://l/y"}})", 0, "https://l/y"},
        {R"({"subscription":{"active":true,"days_left":-3.7,"personal_link":"https://l/p","link":"https://l/y"}})", -3, "https://l/p"},
        {R"({"subscription":{"active":true,"days_left":1e300}})", 2147483647, nullptr},
        // The link's credential never travels in clear text, except to this machine.
        {R"({"subscription":{"active":true,"personal_link":"http://l/p"}})", 0, nullptr},
        {R"({"subscription":{"active":true,"personal_link":"file:///etc/passwd"}})", 0, nullptr},
        {R"({"subscription":{"active":true,"personal_link":"http://127.0.0.1:8765/s/p"}})", 0, "http://127.0.0.1:8765/s/p"},
    };
    for (const auto &c : cases) {
        // Skipping the case's opening brace splices its fields after "ok":true. For example,
        // {"subscription":null} becomes {"ok":true,"subscription":null}.
        answerMeWith(std::string(R"({"ok":true,)") + (c.profile + 1), 200, 1);
        runTask(s.refreshMe());
        EXPECT_EQ(s.session().daysLeft(), c.days) << c.profile;
        EXPECT_EQ(s.session().personalLink(), c.link ? std::optional(QString::fromUtf8(c.link)) : std::nullopt)
            << c.profile;
    }
}

TEST_F(AppStateTest, SmallSettersPersistAndNotifyOnce)
{
    AppState &s = make();
    runTask(s.init());
    settle();
    QSignalSpy draft(&s, &AppState::supportDraftChanged);
    QSignalSpy tabs(&s, &AppState::tabRequested);
    QSignalSpy hint(&s, &AppState::hintSeenChanged);
    QSignalSpy onboarded(&s, &AppState::onboardedChanged);
    s.openSupport(QStringLiteral("Не работает"));
    EXPECT_EQ(draft.count(), 1);
    ASSERT_EQ(tabs.count(), 1);
    // Opening support with a draft also asks the UI to switch to the Support tab.
    EXPECT_EQ(tabs.first().first().value<AppState::Tab>(), AppState::Tab::Support);
    EXPECT_EQ(s.supportDraft(), QStringLiteral("Не работает"));

    AppStateProbe::markHintSeen(s);
    AppStateProbe::markHintSeen(s);
    // Marking the hint seen a second time emits nothing.
    EXPECT_EQ(hint.count(), 1);
    s.finishOnboarding();
    s.finishOnboarding();
    EXPECT_EQ(onboarded.count(), 1);
    // The later setters did not touch the draft.
    EXPECT_EQ(draft.count(), 1);

    state.reset();
    AppState &again = make();
    runTask(again.init());
    // A new instance reads the onboarding and hint flags back from storage.
    EXPECT_TRUE(again.onboarded());
    EXPECT_TRUE(again.hintSeen());
    // Defaults that a fresh install starts with: smart mode on, automatic server.
    EXPECT_TRUE(again.connection().smartMode());
    EXPECT_EQ(again.connection().serverId(), QStringLiteral("auto"));
}

TEST(SessionStateTest, OnlyADifferentProfileIsAChange)
{
    SessionState session;
    QSignalSpy changed(&session, &SessionState::profileChanged);
    const Json document = Json::parse(R"({"ok":true,"subscription":{"active":true,"days_left":3}})");
    session.setProfile(Profile::from(document));
    // An identical document is not a change, so this second set emits nothing.
    session.setProfile(Profile::from(document)); // a sync pass that brought the same answer
    EXPECT_EQ(changed.count(), 1);
    Json renewed = document;
    renewed["subscription"]["days_left"] = 33;
    session.setProfile(Profile::from(renewed));
    session.setProfile(std::nullopt);
    session.setProfile(std::nullopt);
    // Three changes: the first profile, the renewed days, and the first clear. Clearing an already
    // empty profile emits nothing.
    EXPECT_EQ(changed.count(), 3);
}
