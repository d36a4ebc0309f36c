/*
 * Exercises TokenStore over an in-memory secure store and a real preferences file in a scratch
 * folder. The secure store is read first, and a preferences copy moves into it when it holds
 * nothing. A failing or mismatching secure store leaves the token in the preferences. Removal
 * clears both stores, and the profile lives only in the secure store. Further tests round-trip
 * through the real keychain and check the preferences file permissions.
 */
#include "platform/keychain_store.h"
#include "state/token_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"
#include "support/scratch_preferences.h"

#include <QFile>
#include <QUuid>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
const QString tokenKey = QStringLiteral("kl_token");

// Members are built in declaration order, so secure and prefs exist before the store that takes
// them by reference.
struct Fixture {
    ScratchPreferences prefs;
    FakeSecureStore secure;
    TokenStore store{secure, prefs.store};
};
} // namespace

TEST(TokenStore, SecureTokenIsReadWithoutTouchingThePreferences)
{
    Fixture f;
    f.secure.items[tokenKey] = QStringLiteral("secure");
    f.prefs.store.setValue(tokenKey, QStringLiteral("stale"));
    EXPECT_EQ(runTask(f.store.read()), QStringLiteral("secure"));
    // A secure hit leaves the stale preferences copy in place and writes nothing.
    EXPECT_EQ(f.prefs.store.stringValue(tokenKey), QStringLiteral("stale"));
    EXPECT_EQ(f.secure.writes, 0);
}

TEST(TokenStore, PreferencesCopyMovesIntoAWorkingSecureStore)
{
    // Runs once with no secure entry and once with an empty one; both lead to the preferences
    // value.
    for (const QString &secureValue : {QString(), QStringLiteral("")}) {
        Fixture f;
        if (!secureValue.isNull())
            f.secure.items[tokenKey] = secureValue; // an empty string counts as absent
        f.prefs.store.setValue(tokenKey, QStringLiteral("fallback"));
        // Reading migrates the token: the value lands in the secure store and the preferences key
        // is removed.
        EXPECT_EQ(runTask(f.store.read()), QStringLiteral("fallback"));
        EXPECT_EQ(f.secure.items.value(tokenKey), QStringLiteral("fallback"));
        EXPECT_FALSE(f.prefs.store.value(tokenKey).isValid());
    }
}

TEST(TokenStore, FailingOrLyingSecureStoreKeepsTheTokenInThePreferences)
{
    // A store that throws and one that reads back a changed value both count as failed writes.
    for (const bool lying : {false, true}) {
        Fixture f;
        f.secure.failing = !lying;
        f.secure.readsBackWrong = lying;
        runTask(f.store.write(QStringLiteral("tok")));
        EXPECT_EQ(f.prefs.store.stringValue(tokenKey), QStringLiteral("tok"));
    }
    Fixture f;
    f.secure.failing = true;
    runTask(f.store.write(QStringLiteral("tok")));
    // Every later start still finds it.
    EXPECT_EQ(runTask(f.store.read()), QStringLiteral("tok"));
    EXPECT_EQ(runTask(f.store.read()), QStringLiteral("tok"));
}

TEST(TokenStore, EmptyPreferencesTokenIsReturnedAsIsAndNotMoved)
{
    Fixture f;
    f.prefs.store.setValue(tokenKey, QString(""));
    // An empty preferences token is returned as is and not migrated. A fixture with no token
    // anywhere yields nullopt instead.
    EXPECT_EQ(runTask(f.store.read()), QString(""));
    EXPECT_EQ(f.secure.writes, 0);
    EXPECT_EQ(runTask(Fixture().store.read()), std::nullopt);
}

TEST(TokenStore, RemoveClearsBothStoresEvenWhenTheSecureStoreFails)
{
    Fixture f;
    f.secure.items[tokenKey] = QStringLiteral("a");
    f.secure.items[QStringLiteral("kl_profile")] = QStringLiteral("{}");
    f.prefs.store.setValue(tokenKey, QStringLiteral("b"));
    // Removal also clears kl_profile from the secure store, so no items remain.
    runTask(f.store.remove());
    EXPECT_TRUE(f.secure.items.isEmpty());
    EXPECT_FALSE(f.prefs.store.value(tokenKey).isValid());

    f.prefs.store.setValue(tokenKey, QStringLiteral("c"));
    f.secure.failing = true;
    runTask(f.store.remove());
    // With the secure store throwing, remove still clears the preferences and does not throw,
    // since runTask would rethrow it.
    EXPECT_FALSE(f.prefs.store.value(tokenKey).isValid());
}

TEST(TokenStore, ProfileFailuresGiveNothingAndAreSwallowed)
{
    Fixture f;
    runTask(f.store.writeProfile(QStringLiteral(R"({"a":1})")));
    EXPECT_EQ(runTask(f.store.readProfile()), QStringLiteral(R"({"a":1})"));
    // The profile never goes to the preferences, so after a failed profile write readProfile gives
    // nullopt rather than throwing.
    EXPECT_FALSE(f.prefs.store.value(QStringLiteral("kl_profile")).isValid());
    f.secure.failing = true;
    runTask(f.store.writeProfile(QStringLiteral("{}")));
    EXPECT_EQ(runTask(f.store.readProfile()), std::nullopt);
}

TEST(TokenStore, RealKeychainRoundTrip)
{
    // A service name of its own, so nothing of a real installation is touched.
    KeychainStore keychain(QStringLiteral("Korvalink-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    ScratchPreferences prefs;
    TokenStore store(keychain, prefs.store);

    runTask(store.write(QStringLiteral("real-token")));
    // A real keychain must accept the write, so the preferences key stays unset.
    EXPECT_FALSE(prefs.store.value(tokenKey).isValid()) << "the secure write fell back to the preferences";
    EXPECT_EQ(runTask(store.read()), QStringLiteral("real-token"));
    runTask(store.writeProfile(QStringLiteral(R"({"subscription":{}})")));
    EXPECT_EQ(runTask(store.readProfile()), QStringLiteral(R"({"subscription":{}})"));

    runTask(store.remove());
    // After remove the keychain itself no longer holds the token, not just the store's view of it.
    EXPECT_EQ(runTask(keychain.read(tokenKey)), std::nullopt);
    EXPECT_EQ(runTask(store.readProfile()), std::nullopt);
    EXPECT_EQ(runTask(store.read()), std::nullopt);
}

TEST(Preferences, FileIsReadableByItsOwnerOnlyEvenWhenRecreated)
{
    ScratchPreferences prefs;
    const QString file = prefs.dir.filePath(QStringLiteral("preferences.ini"));
    const auto expectOwnerOnly = [&] {
        const auto permissions = QFile::permissions(file);
        EXPECT_EQ(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        EXPECT_TRUE(permissions & QFileDevice::ReadOwner);
    };
    prefs.store.setValue(tokenKey, QStringLiteral("x"));
    expectOwnerOnly();
    // The file is deleted and then rewritten by the next setValue, so owner-only permissions must
    // be applied again, not only on first creation.
    ASSERT_TRUE(QFile::remove(file)); // deleted while the program runs
    prefs.store.setValue(tokenKey, QStringLiteral("y"));
    ASSERT_TRUE(QFileInfo::exists(file));
    expectOwnerOnly();
}
