#pragma once

#include "api/api.h"
#include "app/json.h"
#include "state/token_store.h"
#include "vpn/vpn_engine.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AppPaths;
class ObservableBool;
class HostChannel;
class Preferences;
class SecureStore;

// The one controller of the running program: the session, the service documents, the VPN
// status and the settings. Views bind to its properties; `changed` is its one notification.
class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The one state is reached through AppScope")

    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool onboarded READ onboarded NOTIFY changed)
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(bool subActive READ subActiveOrFalse NOTIFY changed)
    Q_PROPERTY(int daysLeft READ daysLeftOrZero NOTIFY changed)
    Q_PROPERTY(VpnStatus status READ status NOTIFY changed)
    Q_PROPERTY(VpnFix fix READ fix NOTIFY changed)
    Q_PROPERTY(QString connectError READ connectError NOTIFY changed)
    Q_PROPERTY(QString serverId READ serverId NOTIFY changed)
    Q_PROPERTY(bool smartMode READ smartMode NOTIFY changed)
    Q_PROPERTY(bool hintSeen READ hintSeen NOTIFY changed)
    Q_PROPERTY(bool isTelevision READ isTelevision NOTIFY changed)
    Q_PROPERTY(QString signedOutNotice READ signedOutNoticeText NOTIFY changed)
    Q_PROPERTY(QString serverName READ serverName NOTIFY changed)
    Q_PROPERTY(QVariantList countryList READ countryList NOTIFY changed)
    Q_PROPERTY(QString webHost READ webHost CONSTANT)
    Q_PROPERTY(bool stalled READ stalled NOTIFY changed)
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY changed)
    Q_PROPERTY(QString reconnectReason READ reconnectReasonText NOTIFY changed)

public:
    enum class VpnStatus { Off, Connecting, On, Error };
    Q_ENUM(VpnStatus)
    enum class VpnFix { Retry, Renew, Country };
    Q_ENUM(VpnFix)
    // The shell's tabs, by name: VPN, subscription, support, profile.
    enum class Tab { Home, Subscription, Support, Profile };
    Q_ENUM(Tab)

    static constexpr std::chrono::milliseconds syncPeriod{30'000};
    static constexpr int catalogueEverySyncs = 20;

    AppState(Preferences &preferences, SecureStore &secureStore, HostChannel &host, const AppPaths &paths,
             QUrl apiBaseUrl, std::unique_ptr<VpnEngine> engine, QObject *parent = nullptr);
    ~AppState() override;

    // The macOS engine for this process.
    static std::unique_ptr<VpnEngine> _defaultEngine(const AppPaths &paths, const ObservableBool &visible);

    // Start-up; never fails.
    QCoro::Task<> init();
    QCoro::Task<> loadPublic();
    QCoro::Task<> refreshMe();
    QCoro::Task<> sync();
    QCoro::Task<> saveToken(Json answer);

    // Connection control (named so as not to hide QObject's connect and disconnect).
    // `connectVpn` never fails: every failure becomes status Error.
    QCoro::Task<> connectVpn();
    QCoro::Task<> disconnectVpn();
    QCoro::Task<> reconnect(std::optional<QString> reason = std::nullopt);
    QCoro::Task<> toggle();
    QCoro::Task<> setSmartMode(bool on);
    QCoro::Task<> selectServer(QString id);
    std::optional<QString> chosenCountry() const;
    QString serverName() const;
    int noReplyTicks() const;

    // Start operations for the views; failures end in the state (connect) or the error log.
    Q_INVOKABLE void requestToggle();
    Q_INVOKABLE void requestConnect();
    Q_INVOKABLE void requestDisconnect();
    Q_INVOKABLE void requestSelectServer(const QString &id);
    Q_INVOKABLE void requestSmartMode(bool on);
    Q_INVOKABLE void finishOnboarding();
    // Asks the tab shell to show a tab (tabRequested).
    Q_INVOKABLE void openTab(AppState::Tab tab);
    Q_INVOKABLE void openSupport(const QString &text);
    void _markHintSeen();

    // Fields.
    VpnEngine &engine() { return *m_engine; }
    Api *api() { return m_api.get(); }
    const TokenStore &tokenStore() const { return m_tokens; }
    bool ready() const { return m_ready; }
    bool onboarded() const { return m_onboarded; }
    const std::optional<Json> &profile() const { return m_profile; }
    const QList<Json> &countries() const { return m_countries; }
    const std::optional<Json> &config() const { return m_config; }
    VpnStatus status() const { return m_status; }
    VpnFix fix() const { return m_fix; }
    QString connectError() const { return m_connectError; }
    QString serverId() const { return m_serverId; }
    bool syncing() const { return m_syncing; }
    int syncTicks() const { return m_syncTicks; }
    const std::optional<QString> &signedOutNotice() const { return m_signedOutNotice; }
    bool smartMode() const { return m_smartMode; }
    bool hintSeen() const { return m_hintSeen; }
    bool isTelevision() const { return m_isTelevision; }
    const std::optional<QString> &supportDraft() const { return m_supportDraft; }
    bool stalled() const { return m_stalled; }
    int silentTicks() const { return m_silentTicks; }
    bool autoReconnected() const { return m_autoReconnected; }
    bool reconnecting() const { return m_reconnecting; }
    bool reapplyPending() const { return m_reapplyPending; }
    const std::optional<QString> &reconnectReason() const { return m_reconnectReason; }
    bool listeningToStats() const { return bool(m_statsSubscription); }
    bool syncTimerActive() const { return m_syncTimer && m_syncTimer->isActive(); }

    // Derived values. They raise the JSON type error when the profile holds a wrong type.
    bool loggedIn() const;
    Json sub() const;
    bool subActive() const;
    int daysLeft() const;
    std::optional<QString> personalLink() const;
    // The service's web host as people type it: the API base's host (and port), no scheme.
    QString webHost() const { return m_apiBaseUrl.authority(); }
    // The catalogue for the server chooser: {id, country, ping (-1 when unmeasured), works}.
    QVariantList countryList() const;

signals:
    void changed();
    void tabRequested(AppState::Tab tab);
    // A watched payment went through; the shell says so once.
    void paymentCompleted();

private:
    QCoro::Task<std::optional<Json>> _cachedProfile();
    QCoro::Task<> _signedOut();
    QCoro::Task<> _dropToken();
    void _startSync();
    QCoro::Task<> _applyToTunnel();
    void _listenStats();
    void _onStats(VpnStats sample);
    void failConnect(std::exception_ptr failure);
    QCoro::Task<QString> buildTunnelConfig();
    void _onActive(bool visible);
    void setProfile(Json profile);
    QString ensureInstallId();

    bool hasProfile() const { return m_profile.has_value(); }
    bool subActiveOrFalse() const;
    int daysLeftOrZero() const;
    QString signedOutNoticeText() const { return m_signedOutNotice.value_or(QString()); }
    QString reconnectReasonText() const { return m_reconnectReason.value_or(QString()); }

    Preferences &m_preferences;
    HostChannel &m_host;
    const AppPaths &m_paths;
    TokenStore m_tokens;
    QUrl m_apiBaseUrl;
    std::unique_ptr<VpnEngine> m_engine;
    std::unique_ptr<Api> m_api;

    bool m_ready = false;
    bool m_onboarded = false;
    std::optional<Json> m_profile;
    QList<Json> m_countries;
    std::optional<Json> m_config;
    VpnStatus m_status = VpnStatus::Off;
    QString m_connectError;
    QString m_serverId = QStringLiteral("auto");
    std::unique_ptr<QTimer> m_syncTimer;
    bool m_syncing = false;
    int m_syncTicks = 0;
    std::optional<QString> m_signedOutNotice;
    bool m_smartMode = true;
    bool m_hintSeen = false;
    bool m_isTelevision = false;
    std::optional<QString> m_supportDraft;
    VpnFix m_fix = VpnFix::Retry;
    QMetaObject::Connection m_statsSubscription;
    bool m_reconnecting = false;
    std::optional<QString> m_reconnectReason;
    bool m_reapplyPending = false;
    bool m_stalled = false;
    int m_silentTicks = 0;
    bool m_autoReconnected = false;
};
