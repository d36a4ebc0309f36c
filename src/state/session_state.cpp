/*
 * Setters for the signed-in state. Each stores a value and emits its signal only on a real change.
 */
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
    // Everything a profile holds is read from its document: the same document is no change.
    if (profile.has_value() == m_profile.has_value() && (!profile || profile->document == m_profile->document))
        return;
    // Both values are sampled before the profile is replaced, so the derived signals fire only
    // when those values differ, not on every profile update.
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
