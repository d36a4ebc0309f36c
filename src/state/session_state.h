/*
 * Declares the session object that QML reads as an uncreatable type. subActive and daysLeft derive
 * from the optional profile, defaulting to false and 0 when none is held. They have their own
 * signals apart from profileChanged, so bindings on them refresh only when the derived value
 * moves. An absent sign-out notice reaches QML as an empty string.
 */
#pragma once

#include "state/documents.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The account side of the state: whether someone is signed in, their profile, and the notice
// after a forced sign-out. Each property tells its listeners only when it changes.
class SessionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of AppState")

    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY loggedInChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    Q_PROPERTY(bool subActive READ subActive NOTIFY subActiveChanged)
    Q_PROPERTY(int daysLeft READ daysLeft NOTIFY daysLeftChanged)
    Q_PROPERTY(QString signedOutNotice READ signedOutNoticeText NOTIFY signedOutNoticeChanged)

public:
    using QObject::QObject;

    bool loggedIn() const { return m_loggedIn; }
    const std::optional<Profile> &profile() const { return m_profile; }
    bool hasProfile() const { return m_profile.has_value(); }
    bool subActive() const { return m_profile && m_profile->subActive; }
    int daysLeft() const { return m_profile ? m_profile->daysLeft : 0; }
    // Returns a copy of the link, or none when no profile is held or the profile carries no link.
    std::optional<QString> personalLink() const { return m_profile ? m_profile->personalLink : std::nullopt; }
    const std::optional<QString> &signedOutNotice() const { return m_signedOutNotice; }

    void setLoggedIn(bool loggedIn);
    void setProfile(std::optional<Profile> profile);
    void setSignedOutNotice(std::optional<QString> notice);

signals:
    void loggedInChanged();
    void profileChanged();
    void subActiveChanged();
    void daysLeftChanged();
    void signedOutNoticeChanged();

private:
    QString signedOutNoticeText() const { return m_signedOutNotice.value_or(QString()); }

    bool m_loggedIn = false;
    std::optional<Profile> m_profile;
    std::optional<QString> m_signedOutNotice;
};
