#include "state/app_state.h"

#include "app/async.h"
#include "platform/host_channel.h"
#include "platform/preferences.h"
#include "state/persist.h"
#include "state/app_activity.h"
#include "vpn/macos_engine.h"

#include <QRandomGenerator>
#include <cmath>

namespace {
const QString installIdKey = QStringLiteral("install_id");
const QString onboardedKey = QStringLiteral("onboarded");
const QString serverKey = QStringLiteral("server");
const QString smartKey = QStringLiteral("smart");
const QString hintSeenKey = QStringLiteral("hint_seen");

// A key whose value is null counts as absent.
const Json *member(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString newInstallId()
{
    quint8 bytes[8];
    for (quint8 &byte : bytes)
        byte = static_cast<quint8>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), 8).toHex());
}

} // namespace

AppState::AppState(Preferences &preferences, SecureStore &secureStore, HostChannel &host, const AppPaths &paths,
                   QUrl apiBaseUrl, std::unique_ptr<VpnEngine> engine, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_host(host), m_paths(paths),
      m_tokens(secureStore, preferences), m_apiBaseUrl(std::move(apiBaseUrl)),
      m_engine(std::move(engine))
{
}

AppState::~AppState() = default;

std::unique_ptr<VpnEngine> AppState::_defaultEngine(const AppPaths &paths, const ObservableBool &visible)
{
    return std::make_unique<MacVpnEngine>(paths, MacSystem{}, QCoreApplication::applicationPid(), visible);
}

QString AppState::ensureInstallId()
{
    QString id = m_preferences.stringValue(installIdKey);
    if (id.isEmpty()) {
        id = newInstallId();
        m_preferences.setValue(installIdKey, id);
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
    m_onboarded = m_preferences.boolValue(onboardedKey, false);
    const QString server = m_preferences.stringValue(serverKey);
    m_serverId = server.isEmpty() ? QStringLiteral("auto") : server;
    m_smartMode = m_preferences.boolValue(smartKey, true);
    m_hintSeen = m_preferences.boolValue(hintSeenKey, false);

    Q_ASSERT(!m_api);
    m_api = std::make_unique<Api>(m_apiBaseUrl, installId);
    m_api->setOnUnauthorized([this] {
        if (m_api->token())
            detach(_signedOut());
    });

    try {
        m_api->setToken(co_await m_tokens.read());
    } catch (const std::exception &) {
    }

    detach(loadPublic());

    try {
        const QVariant answer = co_await m_host.invoke(QStringLiteral("korvalink/device"),
                                                       QStringLiteral("isTelevision"));
        m_isTelevision = answer.typeId() == QMetaType::Bool && answer.toBool();
    } catch (const std::exception &) {
    }

    try {
        if (co_await m_engine->isRunning()) {
            m_status = VpnStatus::On;
            _listenStats();
        }
    } catch (const std::exception &) {
    }

    if (m_api->token()) {
        if (std::optional<Json> cached = co_await _cachedProfile()) {
            m_profile = std::move(cached);
            m_ready = true;
            emit changed();
        }
        bool sessionRefused = false;
        try {
            co_await refreshMe();
        } catch (const ApiError &e) {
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

    m_ready = true;
    emit changed();
    _startSync();
}

QCoro::Task<std::optional<Json>> AppState::_cachedProfile()
{
    const std::optional<QString> text = co_await m_tokens.readProfile();
    if (!text)
        co_return std::nullopt;
    std::optional<Json> parsed = parseJsonOrNone(text->toStdString());
    if (!parsed || !parsed->is_object())
        co_return std::nullopt;
    co_return parsed;
}

void AppState::setProfile(Json profile)
{
    const QString text = toQString(profile.dump());
    m_profile = std::move(profile);
    emit changed();
    detach(m_tokens.writeProfile(text));
}

QCoro::Task<> AppState::refreshMe()
{
    setProfile(co_await m_api->get(QStringLiteral("/me")));
}

QCoro::Task<> AppState::loadPublic()
{
    try {
        const Json servers = co_await m_api->get(QStringLiteral("/servers"));
        QList<Json> countries;
        if (const Json *list = member(servers, "countries")) {
            for (const Json &entry : list->get_ref<const Json::array_t &>()) {
                if (!entry.is_object())
                    throw std::invalid_argument("a country entry is not an object");
                countries.append(entry);
            }
        }
        m_countries = std::move(countries);
        m_config = co_await m_api->get(QStringLiteral("/config"));
        emit changed();
    } catch (const std::exception &) {
        // The catalogue is background data: the last good copy stays.
    }
}

void AppState::_startSync()
{
    m_syncTimer = std::make_unique<QTimer>();
    m_syncTimer->setInterval(syncPeriod);
    QObject::connect(m_syncTimer.get(), &QTimer::timeout, this, [this] { detach(sync()); });
    m_syncTimer->start();
    QObject::connect(&AppActivity::instance().visible(), &ObservableBool::changed, this,
            &AppState::_onActive, Qt::UniqueConnection);
}

void AppState::_onActive(bool visible)
{
    if (visible)
        detach(sync());
}

QCoro::Task<> AppState::sync()
{
    if (m_syncing || !m_api || !m_api->token() || !AppActivity::instance().visible().value())
        co_return;
    m_syncing = true;
    Json answer;
    try {
        answer = co_await m_api->get(QStringLiteral("/me"));
    } catch (...) {
        m_syncing = false;
        throw; // uncounted; the timer hands it to the error log
    }
    if (m_api->token() && (!m_profile || answer.dump() != m_profile->dump()))
        setProfile(std::move(answer));
    ++m_syncTicks;
    if (m_syncTicks % catalogueEverySyncs == 0)
        co_await loadPublic();
    m_syncing = false;
}

QCoro::Task<> AppState::saveToken(Json answer)
{
    const Json *token = answer.is_object() ? member(answer, "token") : nullptr;
    if (!token || !token->is_string())
        throw std::invalid_argument("the sign-in answer carries no token");
    m_api->setToken(toQString(token->get<std::string>()));
    bool refreshed = false;
    std::exception_ptr failure;
    try {
        co_await refreshMe();
        refreshed = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!refreshed) {
        m_api->setToken(std::nullopt);
        std::rethrow_exception(failure);
    }
    co_await m_tokens.write(*m_api->token());
    m_signedOutNotice.reset();
}

QCoro::Task<> AppState::_signedOut()
{
    const bool vpnWasOn = m_status != VpnStatus::Off;
    if (vpnWasOn)
        co_await disconnectVpn();
    co_await _dropToken();
    m_signedOutNotice = vpnWasOn
        ? QStringLiteral("Вход завершён на другом устройстве или истёк — VPN выключен. Войдите снова")
        : QStringLiteral("Вход завершён на другом устройстве или истёк. Войдите снова");
    emit changed();
}

QCoro::Task<> AppState::_dropToken()
{
    m_api->setToken(std::nullopt);
    m_profile.reset();
    co_await m_tokens.remove();
}

void AppState::finishOnboarding()
{
    m_onboarded = true;
    persist(m_preferences, onboardedKey, true);
    emit changed();
}

void AppState::openTab(Tab tab) { emit tabRequested(tab); }

void AppState::openSupport(const QString &text)
{
    m_supportDraft = text;
    emit changed();
    openTab(Tab::Support);
}

void AppState::_markHintSeen()
{
    if (m_hintSeen)
        return;
    m_hintSeen = true;
    persist(m_preferences, hintSeenKey, true);
}

bool AppState::loggedIn() const { return m_api && m_api->token().has_value(); }

Json AppState::sub() const
{
    if (!m_profile)
        return Json::object();
    const Json *subscription = member(*m_profile, "subscription");
    if (!subscription)
        return Json::object();
    if (!subscription->is_object())
        throw std::invalid_argument("the profile's subscription is not an object");
    return *subscription;
}

bool AppState::subActive() const
{
    const Json s = sub();
    const Json *active = member(s, "active");
    return active && active->is_boolean() && active->get<bool>();
}

int AppState::daysLeft() const
{
    const Json s = sub();
    const Json *days = member(s, "days_left");
    return days ? static_cast<int>(std::trunc(days->get<double>())) : 0;
}

std::optional<QString> AppState::personalLink() const
{
    const Json s = sub();
    const Json *link = member(s, "personal_link");
    if (!link)
        link = member(s, "link");
    if (!link)
        return std::nullopt;
    return toQString(link->get<std::string>());
}

bool AppState::subActiveOrFalse() const
{
    try {
        return subActive();
    } catch (const std::exception &) {
        return false;
    }
}

int AppState::daysLeftOrZero() const
{
    try {
        return daysLeft();
    } catch (const std::exception &) {
        return 0;
    }
}
