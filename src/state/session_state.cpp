#include "state/session_state.h"

void SessionState::setLoggedIn(bool loggedIn)
{
    if (loggedIn == m_loggedIn)
        return;
    m_loggedIn = loggedIn;
    emit loggedInChanged();
}

void SessionState::setProfile(std::optional<Profile> profile)
{
    const bool wasActive = subActive();
    const int daysBefore = daysLeft();
    m_profile = std::move(profile);
    emit profileChanged();
    if (subActive() != wasActive)
        emit subActiveChanged();
    if (daysLeft() != daysBefore)
        emit daysLeftChanged();
}

void SessionState::setSignedOutNotice(std::optional<QString> notice)
{
    if (notice == m_signedOutNotice)
        return;
    m_signedOutNotice = std::move(notice);
    emit signedOutNoticeChanged();
}
