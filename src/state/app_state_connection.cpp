// Connection control: switching the tunnel, watching it, and re-applying changed settings.
#include "state/app_state.h"

#include "app/async.h"
#include "app/log.h"
#include "app/observable_bool.h"
#include "platform/app_paths.h"
#include "state/activity.h"
#include "state/messages.h"
#include "state/persist.h"
#include "state/subscription_download.h"
#include "vpn/geo_assets.h"
#include "vpn/xray_config.h"

#include <QCoroSignal>

QCoro::Task<QString> AppState::buildTunnelConfig()
{
    // The profile is reloaded only when the subscription looks inactive, so a recent renewal is
    // seen before giving up.
    if (!m_session.subActive())
        co_await refreshMe();
    const std::optional<QString> link = m_session.personalLink();
    // This no_sub error is what failConnect maps to the Renew fix.
    if (!link)
        throw ApiError(0, QStringLiteral("no_sub"), StateText::noSubscription);
    const QString subscription = co_await downloadSubscription(m_api->client(), *link, m_api->installId());
    // No country when the chosen server has no label in the catalogue, such as the automatic
    // choice.
    const std::optional<QString> country = chosenCountry();

    GeoSource geo;
    geo.client = &m_api->client();
    // Keeps only the scheme, host and port of the API base; its path, query and fragment are
    // dropped.
    geo.origin = m_apiBaseUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    geo.applicationSupportDir = m_services.paths.applicationSupportDir();
    const QString geoFolder = co_await ensureGeoAssets(geo);
    co_return buildXrayConfig(subscription, geoFolder, country, m_connection.smartMode());
}

void AppState::failConnect(std::exception_ptr failure)
{
    // Retry is the fallback for every failure that is neither CountryUnavailable nor a no_sub, 402
    // or 403 ApiError.
    VpnFix fix = VpnFix::Retry;
    try {
        std::rethrow_exception(failure);
    } catch (const CountryUnavailable &) {
        fix = VpnFix::Country;
    } catch (const ApiError &e) {
        if (e.code == QLatin1String("no_sub") || e.status == 402 || e.status == 403)
            fix = VpnFix::Renew;
    } catch (...) {
    }
    // The user reads the typed failure's sentence or the general one; the cause stays in the log.
    qCInfo(logConnection).noquote() << "connect failed:" << scrubbedError(failure);
    m_connection.setFailure(fix, userMessage(failure, StateText::connectFailed));
    m_connection.setStatus(VpnStatus::Error);
}

// Its destructor hands the turn back on every exit, including co_return and exceptions, so no
// waiting operation is left stuck.
struct AppState::EngineTurn {
    AppState &state;
    ~EngineTurn() { state._endEngineTurn(); }
};

QCoro::Task<> AppState::_engineTurn()
{
    // A loop rather than a single wait: another waiter woken by the same end may take the turn
    // first.
    while (m_engineBusy) {
        // A wake-up of its own, told once by the turn's end; the awaiter's connection is
        // queued, so this frame resumes from the event loop, not inside the ending one.
        DeleteLater<ObservableBool> wake(new ObservableBool(false));
        m_engineWaiters.append(wake.get());
        co_await qCoro(wake.get(), &ObservableBool::changed);
    }
    m_engineBusy = true;
}

void AppState::_endEngineTurn()
{
    m_engineBusy = false;
    // The list is emptied before the wakes fire, so a waiter that has to queue again lands in a
    // fresh list. Wakes already deleted are skipped.
    for (const QPointer<ObservableBool> &wake : std::exchange(m_engineWaiters, {}))
        if (wake)
            wake->set(true);
}

QCoro::Task<> AppState::connectVpn()
{
    // A connect while connecting is ignored and does not bump the wish, so the pending start still
    // counts.
    if (m_connection.status() == VpnStatus::Connecting)
        co_return;
    // Each switch request takes the next wish number. An operation whose number is no longer
    // current gives way.
    const quint64 wish = ++m_wish;
    // The message is cleared, but the previous fix is kept.
    m_connection.setFailure(m_connection.fix(), QString());
    m_connection.setStatus(VpnStatus::Connecting);
    qCInfo(logConnection) << "connecting";
    const ActivityHold hold(m_services.activity);
    _markHintSeen();
    co_await _engineTurn();
    const EngineTurn turn{*this};
    if (wish != m_wish)
        co_return; // switched off (or on again) while another operation ran: that request decides

    std::exception_ptr failure;
    try {
        const QString config = co_await buildTunnelConfig();
        // Checked again after the config is built, so a switch-off during the download never
        // starts the engine.
        if (wish != m_wish)
            co_return;
        co_await m_engine->start(config);
    } catch (...) {
        failure = std::current_exception();
    }
    if (wish != m_wish)
        co_return; // the request that replaced this one takes its turn next and settles the tunnel
    if (failure) {
        failConnect(failure);
        co_return;
    }
    // Stats are listened to before the status turns On, which also resets the stall counters.
    _listenStats();
    m_connection.setStatus(VpnStatus::On);
    qCInfo(logConnection) << "on";
}

QCoro::Task<> AppState::disconnectVpn()
{
    // The wish is bumped and Off shown at once, before the engine stops. Any start still pending
    // gives way, and stats stop so no late sample acts on the old tunnel.
    const quint64 wish = ++m_wish;
    m_connection.setStatus(VpnStatus::Off);
    qCInfo(logConnection) << "off: switched off";
    m_connection.setStalled(false);
    QObject::disconnect(std::exchange(m_statsSubscription, {}));
    co_await _engineTurn();
    const EngineTurn turn{*this};
    if (wish != m_wish)
        co_return; // switched on again meanwhile: that start replaces the tunnel

    bool stopped = false;
    try {
        co_await m_engine->stop();
        stopped = true;
    } catch (const std::exception &) {
        qCInfo(logConnection).noquote() << "stop failed:" << scrubbedError(std::current_exception());
    }
    // Only a failed stop goes on to ask whether the tunnel is still up.
    if (stopped)
        co_return;
    bool stillUp = false;
    try {
        stillUp = co_await m_engine->isRunning();
    } catch (const std::exception &) {
        qCDebug(logConnection).noquote() << "tunnel check failed:" << scrubbedError(std::current_exception());
    }
    // The wish is checked after the await, so a newer request is not overridden by this check.
    if (stillUp && wish == m_wish) {
        qCInfo(logConnection) << "on: the tunnel is still up after the failed stop";
        // The status follows the tunnel's real state; the stop failure itself is not shown.
        m_connection.setStatus(VpnStatus::On);
        _listenStats();
    }
}

QCoro::Task<> AppState::reconnect(std::optional<QString> reason)
{
    // Off, Error or Connecting fall through to a plain connect; connectVpn itself returns at once
    // while Connecting.
    if (m_connection.status() != VpnStatus::On) {
        co_await connectVpn();
        co_return;
    }
    qCInfo(logConnection).noquote() << "reconnecting:" << reason.value_or(QStringLiteral("settings changed"));
    m_connection.setReconnecting(true, std::move(reason));
    QObject::disconnect(std::exchange(m_statsSubscription, {}));
    m_connection.setStalled(false);

    // Anything connectVpn throws is held, so the reconnecting flag is still cleared before it is
    // rethrown.
    std::exception_ptr unexpected;
    try {
        co_await connectVpn();
    } catch (...) {
        unexpected = std::current_exception();
    }
    if (!unexpected && m_connection.status() == VpnStatus::Error) {
        // A failed reconnect must not leave the old tunnel running behind an error.
        const quint64 wish = m_wish;
        co_await _engineTurn();
        const EngineTurn turn{*this};
        try {
            if (wish == m_wish && co_await m_engine->isRunning())
                co_await m_engine->stop();
        } catch (const std::exception &) {
            qCInfo(logConnection).noquote() << "stopping the old tunnel failed:" << scrubbedError(std::current_exception());
        }
    }
    m_connection.setReconnecting(false, std::nullopt);
    if (unexpected)
        std::rethrow_exception(unexpected);
    // Settings changed during the reconnect get one more reconnect, but only if the tunnel came
    // up.
    if (m_reapplyPending) {
        m_reapplyPending = false;
        if (m_connection.status() == VpnStatus::On)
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
    if (m_connection.status() == VpnStatus::On)
        co_await disconnectVpn();
    else
        co_await connectVpn();
}

QCoro::Task<> AppState::setSmartMode(bool on)
{
    m_connection.setSmartMode(on);
    // Same key that init reads smart mode from.
    persist(m_services.preferences, QStringLiteral("smart"), on);
    co_await _applyToTunnel();
}

QCoro::Task<> AppState::selectServer(QString id)
{
    showServer(id);
    // Same key that init reads the server from.
    persist(m_services.preferences, QStringLiteral("server"), id);
    co_await _applyToTunnel();
}

QCoro::Task<> AppState::_applyToTunnel()
{
    // While a reconnect runs, the change is only noted; that reconnect applies it when it ends.
    if (m_connection.reconnecting())
        m_reapplyPending = true;
    else if (m_connection.status() == VpnStatus::On)
        co_await reconnect();
}

std::optional<QString> AppState::chosenCountry() const
{
    return m_catalogue.labelOf(m_connection.serverId());
}

void AppState::showServer(const QString &id)
{
    // A server with no label in the catalogue is shown under the automatic-server text.
    m_connection.setServer(id, m_catalogue.labelOf(id).value_or(StateText::automaticServer));
    m_catalogue.select(id);
}

int AppState::noReplyTicks() const
{
    // Three silent samples count as stalled while the window shows, two while it is hidden.
    return m_services.activity.visible().value() ? 3 : 2;
}

void AppState::_listenStats()
{
    // Drops the previous subscription first, so restarting never delivers each sample twice. The
    // stall state and counter start fresh.
    QObject::disconnect(m_statsSubscription);
    m_connection.setStalled(false);
    m_silentTicks = 0;
    // Queued, so _onStats always runs from the event loop and not inside the engine's emit.
    m_statsSubscription = QObject::connect(m_engine.get(), &VpnEngine::stats, this, &AppState::_onStats,
                                           Qt::QueuedConnection);
}

void AppState::_onStats(VpnStats sample)
{
    if (!sample.running) {
        // A tunnel that is no longer running while On is switched off. In other states the sample
        // is ignored.
        if (m_connection.status() == VpnStatus::On)
            detach(disconnectVpn()); // the tunnel vanished, e.g. the core was killed
        return;
    }
    const bool wasStalled = m_connection.stalled();
    bool stalled = wasStalled;
    // Received bytes mean the tunnel answers. Sent bytes without any received count one silent
    // tick. A sample with neither leaves everything unchanged. For example, while visible, three
    // samples of tx > 0 and rx 0 reach 3 ticks and mark the tunnel stalled.
    if (sample.rxBytes > 0) {
        m_silentTicks = 0;
        stalled = false;
        m_autoReconnected = false;
    } else if (sample.txBytes > 0) {
        ++m_silentTicks;
        if (m_silentTicks >= noReplyTicks())
            stalled = true;
    }
    m_connection.setStalled(stalled);
    // Only the change into stalled triggers one automatic reconnect. Another can follow only after
    // received traffic resets m_autoReconnected.
    if (stalled && !wasStalled && !m_autoReconnected && !m_connection.reconnecting()) {
        m_autoReconnected = true;
        detach(reconnect(StateText::networkChanged));
    }
}
