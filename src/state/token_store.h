#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class Preferences;
class SecureStore;

// The session across runs: the token and the cached profile in the secure store, with the
// preferences as the token's second home while the secure store refuses it.
// No state of its own: it only reaches into the two stores.
class TokenStore {
public:
    TokenStore(SecureStore &secure, Preferences &preferences);

    // Fails only when the preferences store fails.
    QCoro::Task<std::optional<QString>> read() const;
    QCoro::Task<> write(QString token) const;
    // Never fail.
    QCoro::Task<std::optional<QString>> readProfile() const;
    QCoro::Task<> writeProfile(QString text) const;
    // Fails only when the preferences store fails.
    QCoro::Task<> remove() const;

private:
    QCoro::Task<> writeSecurely(QString token) const;

    SecureStore &m_secure;
    Preferences &m_preferences;
};
