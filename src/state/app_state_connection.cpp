// Connection control: switching the tunnel, watching it, and re-applying changed settings.
#include "state/app_state.h"

#include "app/async.h"
#include "app/observable_bool.h"
#include "platform/app_paths.h"
#include "state/persist.h"
#include "state/subscription_download.h"
#include "state/app_activity.h"
#include "vpn/geo_assets.h"
#include "vpn/xray_config.h"

namespace {
const QString automatic = QStringLiteral("auto");
const QString noSubscriptionMessage = QStringLiteral("Нет активной подписки — продлите её во вкладке «Подписка»");
const QString generalFailureMessage =
    QStringLiteral("Не получилось подключиться. Проверьте интернет и попробуйте ещё раз");
const QString networkChangedReason = QStringLiteral("Сеть сменилась — переподключаемся");
} // namespace

QCoro::Task<QString> AppState::buildTunnelConfig()
{
    if (!m_profile || !subActive())
        co_await refreshMe();
    const std::optional<QString> link = personalLink();
    if (!link)
        throw ApiError(0, QStringLiteral("no_sub"), noSubscriptionMessage);
    const QString subscription = co_await downloadSubscription(m_api->client(), *link, m_api->installId());
    const std::optional<QString> country = chosenCountry();

    GeoSource geo;
    geo.client = &m_api->client();
    geo.origin = m_apiBaseUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    geo.applicationSupportDir = m_paths.applicationSupportDir();
    const QString geoFolder = co_await ensureGeoAssets(geo);
    co_return buildXrayConfig(subscription, geoFolder, country, m_smartMode);
}

void AppState::failConnect(std::exception_ptr failure)
{
    m_status = VpnStatus::Error;
    m_fix = VpnFix::Retry;
    m_connectError = generalFailureMessage;
    try {
        std::rethrow_exception(failure);
    } catch (const CountryUnavailable &e) {
        m_fix = VpnFix::Country;
        m_connectError = e.message();
    } catch (const ApiError &e) {
        if (e.code == QLatin1String("no_sub") || e.status == 402 || e.status == 403)
            m_fix = VpnFix::Renew;
        m_connectError = e.message();
    } catch (const VpnStartError &e) {
        m_connectError = e.message();
    } catch (...) {
    }
}

QCoro::Task<> AppState::connectVpn()
{
    if (m_status == VpnStatus::Connecting)
        co_return;
    m_status = VpnStatus::Connecting;
    m_connectError.clear();
    AppActivity::instance().hold();
    _markHintSeen();
    emit changed();

    std::exception_ptr failure;
    try {
        const QString config = co_await buildTunnelConfig();
        co_await m_engine->start(config);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        failConnect(failure);
        AppActivity::instance().release();
        emit changed();
        co_return;
    }
    if (m_status != VpnStatus::Connecting) {
        // Switched off while starting: the tunnel that just came up goes down again.
        try {
            co_await m_engine->stop();
        } catch (const std::exception &) {
        }
        AppActivity::instance().release();
        co_return;
    }
    _listenStats();
    m_status = VpnStatus::On;
    AppActivity::instance().release();
    emit changed();
}

QCoro::Task<> AppState::disconnectVpn()
{
    m_status = VpnStatus::Off;
    m_stalled = false;
    const QMetaObject::Connection subscription = std::exchange(m_statsSubscription, {});
    emit changed();
    QObject::disconnect(subscription);

    bool stopped = false;
    try {
        co_await m_engine->stop();
        stopped = true;
    } catch (const std::exception &) {
    }
    if (stopped)
        co_return;
    bool stillUp = false;
    try {
        stillUp = co_await m_engine->isRunning();
    } catch (const std::exception &) {
    }
    if (stillUp) {
        // The status follows the tunnel's real state; the stop failure itself is not shown.
        m_status = VpnStatus::On;
        _listenStats();
        emit changed();
    }
}

QCoro::Task<> AppState::reconnect(std::optional<QString> reason)
{
    if (m_status != VpnStatus::On) {
        co_await connectVpn();
        co_return;
    }
    m_reconnecting = true;
    m_reconnectReason = std::move(reason);
    QObject::disconnect(std::exchange(m_statsSubscription, {}));
    m_stalled = false;

    std::exception_ptr unexpected;
    try {
        co_await connectVpn();
    } catch (...) {
        unexpected = std::current_exception();
    }
    if (!unexpected && m_status == VpnStatus::Error) {
        // A failed reconnect must not leave the old tunnel running behind an error.
        try {
            if (co_await m_engine->isRunning())
                co_await m_engine->stop();
        } catch (const std::exception &) {
        }
    }
    m_reconnecting = false;
    m_reconnectReason.reset();
    emit changed();
    if (unexpected)
        std::rethrow_exception(unexpected);
    if (m_reapplyPending) {
        m_reapplyPending = false;
        if (m_status == VpnStatus::On)
            co_await reconnect();
    }
}

void AppState::requestToggle() { detach(toggle()); }
void AppState::requestConnect() { detach(connectVpn()); }
void AppState::requestDisconnect() { detach(disconnectVpn()); }
void AppState::requestSelectServer(const QString &id) { detach(selectServer(id)); }
void AppState::requestSmartMode(bool on) { detach(setSmartMode(on)); }

QCoro::Task<> AppState::toggle()
{
    if (m_status == VpnStatus::On)
        co_await disconnectVpn();
    else
        co_await connectVpn();
}

QCoro::Task<> AppState::setSmartMode(bool on)
{
    m_smartMode = on;
    persist(m_preferences, QStringLiteral("smart"), on);
    emit changed();
    co_await _applyToTunnel();
}

QCoro::Task<> AppState::selectServer(QString id)
{
    m_serverId = id;
    persist(m_preferences, QStringLiteral("server"), id);
    emit changed();
    co_await _applyToTunnel();
}

QCoro::Task<> AppState::_applyToTunnel()
{
    if (m_reconnecting)
        m_reapplyPending = true;
    else if (m_status == VpnStatus::On)
        co_await reconnect();
}

std::optional<QString> AppState::chosenCountry() const
{
    if (m_serverId == automatic)
        return std::nullopt;
    for (const Json &entry : m_countries) {
        const auto id = entry.find("id");
        if (id == entry.end() || !id->is_string() || toQString(id->get<std::string>()) != m_serverId)
            continue;
        const auto country = entry.find("country");
        if (country == entry.end() || country->is_null())
            return std::nullopt;
        return jsonText(*country);
    }
    return std::nullopt;
}

QString AppState::serverName() const
{
    return chosenCountry().value_or(QStringLiteral("Автовыбор"));
}

QVariantList AppState::countryList() const
{
    QVariantList list;
    for (const Json &entry : m_countries) {
        const auto id = entry.find("id");
        const auto country = entry.find("country");
        const auto ping = entry.find("ping");
        const auto works = entry.find("works");
        list.append(QVariantMap{
            {QStringLiteral("id"), id == entry.end() ? QString() : jsonText(*id)},
            {QStringLiteral("country"), country == entry.end() || country->is_null() ? QVariant() : QVariant(jsonText(*country))},
            {QStringLiteral("ping"), ping != entry.end() && ping->is_number() ? int(ping->get<double>()) : -1},
            {QStringLiteral("works"), !(works != entry.end() && works->is_boolean() && !works->get<bool>())},
        });
    }
    return list;
}

int AppState::noReplyTicks() const
{
    return AppActivity::instance().visible().value() ? 3 : 2;
}

void AppState::_listenStats()
{
    QObject::disconnect(m_statsSubscription);
    m_stalled = false;
    m_silentTicks = 0;
    m_statsSubscription = QObject::connect(m_engine.get(), &VpnEngine::stats, this, &AppState::_onStats,
                                           Qt::QueuedConnection);
}

void AppState::_onStats(VpnStats sample)
{
    if (!sample.running) {
        if (m_status == VpnStatus::On)
            detach(disconnectVpn()); // the tunnel vanished, e.g. the core was killed
        return;
    }
    const bool wasStalled = m_stalled;
    if (sample.rxBytes > 0) {
        m_silentTicks = 0;
        m_stalled = false;
        m_autoReconnected = false;
    } else if (sample.txBytes > 0) {
        ++m_silentTicks;
        if (m_silentTicks >= noReplyTicks())
            m_stalled = true;
    }
    if (m_stalled && !wasStalled && !m_autoReconnected && !m_reconnecting) {
        m_autoReconnected = true;
        detach(reconnect(networkChangedReason));
    } else if (m_stalled != wasStalled) {
        emit changed();
    }
}
