/*
 * Keeps the token and the cached profile across runs. read prefers the secure store and falls back
 * to the preferences. write tries the secure store with a read-back check and keeps the token in
 * the preferences only when that fails. remove clears both stores. Secure-store failures are
 * caught in each method (read catches SecureStoreError only); preferences failures pass through to
 * the caller.
 */
#include "state/token_store.h"

#include "platform/preferences.h"
#include "platform/secure_store.h"

namespace {
const QString tokenKey = QStringLiteral("kl_token");
const QString profileKey = QStringLiteral("kl_profile");
} // namespace

TokenStore::TokenStore(SecureStore &secure, Preferences &preferences)
    : m_secure(secure), m_preferences(preferences)
{
}

QCoro::Task<std::optional<QString>> TokenStore::read() const
{
    try {
        const std::optional<QString> secure = co_await m_secure.read(tokenKey);
        // An empty secure value counts as absent, so the preferences copy is still tried.
        if (secure && !secure->isEmpty())
            co_return secure;
    } catch (const SecureStoreError &) {
    }
    const QVariant fallback = m_preferences.value(tokenKey);
    if (!fallback.isValid())
        co_return std::nullopt;
    const QString token = fallback.toString();
    if (!token.isEmpty())
        co_await write(token); // moves it into the secure store once that works again
    co_return token;
}

QCoro::Task<> TokenStore::writeSecurely(QString token) const
{
    co_await m_secure.write(tokenKey, token);
    const std::optional<QString> readBack = co_await m_secure.read(tokenKey);
    // The read-back catches a store that accepts the write but returns something else. The
    // preferences copy is deleted only after the secure copy is confirmed.
    if (readBack != token)
        throw SecureStoreError("secure storage read-back failed");
    m_preferences.remove(tokenKey);
}

QCoro::Task<> TokenStore::write(QString token) const
{
    bool stored = false;
    try {
        co_await writeSecurely(token);
        stored = true;
    } catch (const std::exception &) {
    }
    // Any failure in writeSecurely, including a read-back mismatch, leaves the token in the
    // preferences instead.
    if (!stored)
        m_preferences.setValue(tokenKey, token);
}

QCoro::Task<std::optional<QString>> TokenStore::readProfile() const
{
    try {
        co_return co_await m_secure.read(profileKey);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> TokenStore::writeProfile(QString text) const
{
    try {
        co_await m_secure.write(profileKey, text);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> TokenStore::remove() const
{
    try {
        co_await m_secure.remove(tokenKey);
        co_await m_secure.remove(profileKey);
    } catch (const std::exception &) {
    }
    // Runs even when the secure removal threw, so the fallback token is still cleared.
    m_preferences.remove(tokenKey);
}
