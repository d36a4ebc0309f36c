/*
 * Builds and runs the program's state. Start-up reads the stored settings and token, creates the
 * Api client and loads the public catalogue in the background. It then asks the host about the
 * device, adopts a tunnel that is already running, and checks a stored session against /me before
 * marking the state ready and starting the periodic sync. setToken keeps the Api's token and the
 * session's logged-in flag in step. setProfile shows a profile and writes it as the cache read at
 * the next start. Every end of a session goes through _dropToken.
 */
#include "state/app_state.h"

#include "app/async.h"
#include "app/http.h"
#include "app/log.h"
#include "app/observable_bool.h"
#include "platform/host_channel.h"
#include "platform/preferences.h"
#include "state/activity.h"
#include "state/messages.h"
#include "state/persist.h"
#include "vpn/macos_engine.h"

#include <QRandomGenerator>

namespace {
const QString installIdKey = QStringLiteral("install_id");
const QString onboardedKey = QStringLiteral("onboarded");
const QString serverKey = QStringLiteral("server");
const QString smartKey = QStringLiteral("smart");
const QString hintSeenKey = QStringLiteral("hint_seen");

// Eight random bytes from the system generator, hex-encoded into 16 lowercase characters, so the
// id always has the same length.
QString newInstallId()
{
    quint8 bytes[8];
    for (quint8 &byte : bytes)
        byte = static_cast<quint8>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), 8).toHex());
}

} // namespace

AppState::AppState(AppServices services, QUrl apiBaseUrl, std::unique_ptr<VpnEngine> engine, QObject *parent)
    : QObject(parent), m_services(services), m_tokens(services.secureStore, services.preferences),
      m_apiBaseUrl(std::move(apiBaseUrl)), m_engine(std::move(engine))
{
}

AppState::~AppState()
{
    // Code waiting on the service resumes (and ends) while the state it touches is still here.
    // Its own ending may start another exchange once; more rounds than that would be a loop.
    for (int round = 0; round < 3 && m_api && endExchanges(m_api->client()) > 0; ++round) {
    }
}

std::unique_ptr<VpnEngine> AppState::defaultEngine(const AppPaths &paths, const ObservableBool &visible)
{
    return std::make_unique<MacVpnEngine>(paths, MacSystem{}, QCoreApplication::applicationPid(), visible);
}

// An empty stored value means no id yet, so one is made and stored. Later runs reuse it. setValue
// may throw, and init catches that.
QString AppState::ensureInstallId()
{
    QString id = m_services.preferences.stringValue(installIdKey);
    if (id.isEmpty()) {
        id = newInstallId();
        m_services.preferences.setValue(installIdKey, id);
    }
    return id;
}

QCoro::Task<> AppState::init()
{
    QString installId;
    try {
        installId = ensureInstallId();
    } catch (const std::exception &) {
        installId = newInstallId(); // a store that cannot be written still lets this run work
    }
    // The defaults match the member initialisers (false), so a signal is emitted only when the
    // stored value differs from them.
    if ((m_onboarded = m_services.preferences.boolValue(onboardedKey, false)))
        emit onboardedChanged();
    const QString server = m_services.preferences.stringValue(serverKey);
    // An empty stored server means the automatic choice.
    showServer(server.isEmpty() ? CountryListModel::automaticId : server);
    // Smart mode defaults to on when it was never stored.
    m_connection.setSmartMode(m_services.preferences.boolValue(smartKey, true));
    if ((m_hintSeen = m_services.preferences.boolValue(hintSeenKey, false)))
        emit hintSeenChanged();

    // init must run only once: the Api and its unauthorized hook are created here.
    Q_ASSERT(!m_api);
    m_api = std::make_unique<Api>(m_apiBaseUrl, installId);
    // A 401 signs out only while a token is held, so a refusal of an anonymous call leaves the
    // state alone. The sign-out is detached because the hook cannot await.
    m_api->setOnUnauthorized([this] {
        if (m_api->token())
            detach(_signedOut());
    });

    // A token store that cannot be read leaves the program signed out rather than stopping
    // start-up.
    try {
        setToken(co_await m_tokens.read());
    } catch (const std::exception &) {
    }

    // Not awaited, so start-up does not wait for the catalogue. loadPublic swallows its own
    // failures.
    detach(loadPublic());

    try {
        const QVariant answer = co_await m_services.host.invoke(QStringLiteral("korvalink/device"),
                                                       QStringLiteral("isTelevision"));
        // Only a real boolean true counts; any other answer type leaves the flag false.
        m_isTelevision = answer.typeId() == QMetaType::Bool && answer.toBool();
        if (m_isTelevision)
            emit isTelevisionChanged();
    } catch (const std::exception &) {
    }

    try {
        // A tunnel left running from before is adopted: the status becomes On and stats are
        // listened to without starting the engine.
        if (co_await m_engine->isRunning()) {
            m_connection.setStatus(VpnStatus::On);
            _listenStats();
        }
    } catch (const std::exception &) {
    }

    if (m_api->token()) {
        // The cached profile is shown and ready is set before the network answers. The later
        // setReady call then does nothing.
        if (std::optional<Json> cached = co_await _cachedProfile()) {
            m_session.setProfile(Profile::from(std::move(*cached)));
            setReady();
        }
        bool sessionRefused = false;
        try {
            co_await refreshMe();
        } catch (const ApiError &e) {
            // Only a 401 drops the stored token. A network failure or any other status keeps the
            // session, so sync can try again later.
            sessionRefused = e.status == 401;
        } catch (const std::exception &) {
        }
        if (sessionRefused) {
            try {
                co_await _dropToken();
            } catch (const std::exception &) {
            }
        }
    }

    // Ready is set even when every step above failed. Sync starts last, so its first timer tick
    // comes one syncPeriod (30 s) after start-up.
    setReady();
    _startSync();
}

void AppState::setReady()
{
    // Once-only, so readyChanged fires at most once.
    if (m_ready)
        return;
    m_ready = true;
    emit readyChanged();
}

void AppState::setToken(std::optional<QString> token)
{
    m_api->setToken(std::move(token));
    // The logged-in flag is read back from the Api after setting, so both always agree.
    m_session.setLoggedIn(m_api->token().has_value());
}

QCoro::Task<std::optional<Json>> AppState::_cachedProfile()
{
    const std::optional<QString> text = co_await m_tokens.readProfile();
    // No stored text, text that does not parse, or JSON that is not an object (such as "[1]") all
    // give no cached profile.
    if (!text)
        co_return std::nullopt;
    std::optional<Json> parsed = parseJsonOrNone(text->toStdString());
    if (!parsed || !parsed->is_object())
        co_return std::nullopt;
    co_return parsed;
}

void AppState::setProfile(Json profile)
{
    // Serialised before the move, because the document is moved into the Profile on the next line.
    const QString text = toQString(profile.dump());
    m_session.setProfile(Profile::from(std::move(profile)));
    // The cache write is detached, so a failing store does not delay or undo what is shown.
    detach(m_tokens.writeProfile(text));
}

QCoro::Task<> AppState::refreshMe()
{
    // Failures of the request reach the caller; nothing is changed before the answer arrives.
    setProfile(co_await m_api->get(QStringLiteral("/me")));
}

QCoro::Task<> AppState::loadPublic()
{
    try {
        // The config is only fetched after the servers succeed, so a failed /servers also skips
        // /config.
        m_catalogue.setCountries(countriesFrom(co_await m_api->get(QStringLiteral("/servers"))));
        showServer(m_connection.serverId()); // its name may have arrived
        m_catalogue.setConfig(co_await m_api->get(QStringLiteral("/config")));
    } catch (const std::exception &) {
        // The catalogue is background data: the last good copy stays.
    }
}

void AppState::_startSync()
{
    // Calling this again replaces and deletes the old timer. UniqueConnection stops the visibility
    // hook from being connected twice.
    m_syncTimer = std::make_unique<QTimer>();
    m_syncTimer->setInterval(syncPeriod);
    QObject::connect(m_syncTimer.get(), &QTimer::timeout, this, [this] { detach(sync()); });
    m_syncTimer->start();
    QObject::connect(&m_services.activity.visible(), &ObservableBool::changed, this,
            &AppState::_onActive, Qt::UniqueConnection);
}

void AppState::_onActive(bool visible)
{
    // Becoming visible syncs at once instead of waiting up to 30 s for the next tick.
    if (visible)
        detach(sync());
}

QCoro::Task<> AppState::sync()
{
    // m_syncing keeps two syncs from overlapping. Nothing is fetched while hidden or signed out.
    if (m_syncing || !m_api || !m_api->token() || !m_services.activity.visible().value())
        co_return;
    m_syncing = true;
    Json answer;
    try {
        answer = co_await m_api->get(QStringLiteral("/me"));
    } catch (...) {
        m_syncing = false;
        throw; // uncounted; the timer hands it to the error log
    }
    const std::optional<Profile> &profile = m_session.profile();
    // The token is checked again after the await, since the session may have ended while /me was
    // pending. Comparing the dumps keeps an unchanged answer from rewriting the profile and its
    // cache.
    if (m_api->token() && (!profile || answer.dump() != profile->document.dump()))
        setProfile(std::move(answer));
    // Counted only after a successful /me. With a 30 s period and every 20th tick, the catalogue
    // reloads about every 10 minutes while visible.
    ++m_syncTicks;
    if (m_syncTicks % catalogueEverySyncs == 0)
        co_await loadPublic();
    m_syncing = false;
}

QCoro::Task<> AppState::saveToken(Json answer)
{
    // The answer must be an object whose "token" member is a string; anything else throws before
    // any state changes.
    const Json *token = answer.is_object() ? member(answer, "token") : nullptr;
    if (!token || !token->is_string())
        throw std::invalid_argument("the sign-in answer carries no token");
    // The token is set first so that the /me request is authorized. If /me fails, the token is
    // cleared and the original error is rethrown, with nothing stored.
    setToken(toQString(token->get<std::string>()));
    bool refreshed = false;
    std::exception_ptr failure;
    try {
        co_await refreshMe();
        refreshed = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!refreshed) {
        setToken(std::nullopt);
        std::rethrow_exception(failure);
    }
    // The token is persisted only after the profile loaded. A successful sign-in clears any
    // earlier signed-out notice.
    co_await m_tokens.write(*m_api->token());
    m_session.setSignedOutNotice(std::nullopt);
}

QCoro::Task<> AppState::_signedOut()
{
    // Any status other than Off counts, including Connecting and Error, so a pending start is also
    // switched off.
    const bool vpnWasOn = m_connection.status() != VpnStatus::Off;
    qCInfo(logSession) << "the service ended the session" << (vpnWasOn ? "(the VPN goes off)" : "");
    if (vpnWasOn)
        co_await disconnectVpn();
    co_await _dropToken();
    // The notice is set after _dropToken, so the profile clearing does not hide it.
    m_session.setSignedOutNotice(vpnWasOn ? StateText::signedOutElsewhereVpnOff : StateText::signedOutElsewhere);
}

// Every way a session ends comes here: nothing the session held outlives it.
QCoro::Task<> AppState::_dropToken()
{
    qCInfo(logSession) << "signed out";
    stopPaymentWatch();
    m_support.reset();
    // exchange returns the old draft, so the signal fires only when a draft was pending.
    if (std::exchange(m_supportDraft, std::nullopt))
        emit supportDraftChanged();
    setToken(std::nullopt);
    m_session.setProfile(std::nullopt);
    // Memory is cleared before the stored token is removed. If the removal throws, the program is
    // still signed out in this run.
    co_await m_tokens.remove();
}

void AppState::finishOnboarding()
{
    // Once-only: the flag is persisted and signalled on the first call alone.
    if (m_onboarded)
        return;
    m_onboarded = true;
    persist(m_services.preferences, onboardedKey, true);
    emit onboardedChanged();
}

void AppState::openTab(Tab tab) { emit tabRequested(tab); }

void AppState::openSupport(const QString &text) { _setSupportDraft(text, true); }

void AppState::offerSupport(const QString &text) { _setSupportDraft(text, false); }

void AppState::_setSupportDraft(const QString &text, bool sends)
{
    // openSupport passes sends = true and offerSupport false. The signal fires even when the text
    // is the same as before.
    m_supportDraft = text;
    m_supportDraftSends = sends;
    emit supportDraftChanged();
    openTab(Tab::Support);
}

void AppState::_markHintSeen()
{
    // Same once-only pattern as finishOnboarding, for the hint flag.
    if (m_hintSeen)
        return;
    m_hintSeen = true;
    persist(m_services.preferences, hintSeenKey, true);
    emit hintSeenChanged();
}

