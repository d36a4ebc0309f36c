/*
 * Presents the signed-in account on the profile tab from the AppState it is bound to. setState
 * watches the profile, the catalogue config and the television flag, and re-emits every notify
 * signal so bound properties re-read. The getters fall back to defaults without a state or
 * profile. Link rotation, the terms page and sign-out go through the state's API and services.
 */
#include "ui/screens/account/profile_controller.h"

#include "ui/screens/account/messages.h"
#include "api/api.h"
#include "api/service_url.h"
#include "app/async.h"
#include "platform/desktop_services.h"
#include "state/app_state.h"
#include "ui/state_binding.h"

ProfileController::ProfileController(QObject *parent) : QObject(parent) {}

void ProfileController::setState(AppState *state)
{
    const bool changed = rebindState(m_state, m_watching, state, [this](AppState &s) {
        return QList{connect(&s.session(), &SessionState::profileChanged, this, &ProfileController::accountChanged),
                     connect(&s.catalogue(), &Catalogue::configChanged, this, &ProfileController::routerRowChanged),
                     connect(&s, &AppState::isTelevisionChanged, this, &ProfileController::routerRowChanged)};
    });
    if (!changed)
        return;
    emit stateChanged();
    // Emitted after any rebinding, including to null, so views re-read and fall back to defaults.
    emit accountChanged();
    emit routerRowChanged();
}

bool ProfileController::routerRow() const
{
    if (!m_state || m_state->isTelevision() || !m_state->catalogue().config())
        return false;
    // Only a JSON true counts; a missing key or a value of another type gives false.
    const Json *enabled = member(*m_state->catalogue().config(), "router_enabled");
    return enabled && enabled->is_boolean() && enabled->get<bool>();
}

const Profile *ProfileController::profile() const
{
    if (!m_state)
        return nullptr;
    const std::optional<Profile> &profile = m_state->session().profile();
    return profile ? &*profile : nullptr;
}

QString ProfileController::displayName() const
{
    const Profile *profile = this->profile();
    // A default-constructed Profile supplies the name shown when there is none.
    return profile ? profile->displayName : Profile().displayName;
}

double ProfileController::avatarSeed() const
{
    const Profile *profile = this->profile();
    // The id is handed to QML as a double; 0 without a profile.
    return profile ? double(profile->telegramId) : 0;
}

QString ProfileController::signInLine() const
{
    const Profile *profile = this->profile();
    if (profile && profile->phoneAccount)
        return AccountText::phoneSignIn;
    return AccountText::telegramSignIn(profile ? profile->accountTitle : QString());
}

// The version macro must expand to a string literal, joined to the prefix at compile time.
QString ProfileController::versionLine() { return QStringLiteral("Korvalink " KORVALINK_VERSION); }

void ProfileController::rotateLink() { detach(_rotate()); }

QCoro::Task<> ProfileController::_rotate()
{
    if (!m_state || !m_state->api())
        co_return;
    QPointer<ProfileController> self(this);
    // Guarded separately, since the AppState may go while the post is awaited.
    QPointer<AppState> state = m_state;
    try {
        co_await state->api()->post(QStringLiteral("/link/rotate"));
        if (state)
            co_await state->refreshMe();
    } catch (const ApiError &e) {
        if (self)
            emit toastRequested(e.message());
        co_return;
    }
    // Other failures go on to the error log.
    if (self)
        emit toastRequested(AccountText::newLinkReady);
}

void ProfileController::openTerms()
{
    if (!m_state)
        return;
    // Without an API the base is empty, so the terms path is resolved against an empty URL.
    const QUrl base = m_state->api() ? m_state->api()->baseUrl() : QUrl();
    const std::optional<QUrl> terms = openableWebUrl(base.resolved(QUrl(QStringLiteral("/terms"))).toString());
    if (terms)
        openPageOrCopy(m_state->services().urlOpener, m_state->services().clipboard, *terms, this);
}

void ProfileController::logout()
{
    if (m_state)
        m_state->requestLogout();
}
