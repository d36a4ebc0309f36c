#pragma once

#include "api/api.h"
#include "app/json.h"
#include "app/observable_bool.h"
#include "state/app_services.h"
#include "state/catalogue.h"
#include "state/connection_state.h"
#include "state/session_state.h"
#include "state/support_chat.h"
#include "state/token_store.h"
#include "vpn/vpn_engine.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AppPaths;
class ObservableBool;

// The one controller of the running program: the session, the service documents, the VPN
// status and the settings. Views bind to its parts (session, catalogue, connection) and to its
// own few properties; every property tells its listeners only when it changes.
class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The one state is reached through AppScope")

    Q_PROPERTY(SessionState *session READ sessionPart CONSTANT)
    Q_PROPERTY(Catalogue *catalogue READ cataloguePart CONSTANT)
    Q_PROPERTY(ConnectionState *connection READ connectionPart CONSTANT)
    Q_PROPERTY(SupportChat *support READ supportPart CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool onboarded READ onboarded NOTIFY onboardedChanged)
    Q_PROPERTY(bool hintSeen READ hintSeen NOTIFY hintSeenChanged)
    Q_PROPERTY(bool isTelevision READ isTelevision NOTIFY isTelevisionChanged)
    Q_PROPERTY(QString webHost READ webHost CONSTANT)

public:
    using VpnStatus = ConnectionState::VpnStatus;
    using VpnFix = ConnectionState::VpnFix;
    // The shell's tabs, by name: VPN, subscription, support, profile.
    enum class Tab { Home, Subscription, Support, Profile };
    Q_ENUM(Tab)

    static constexpr std::chrono::milliseconds syncPeriod{30'000};
    static constexpr int catalogueEverySyncs = 20;
    static constexpr int paymentPollLimit = 200;
    static constexpr std::chrono::milliseconds supportTimeout{100'000};

    AppState(AppServices services, QUrl apiBaseUrl, std::unique_ptr<VpnEngine> engine, QObject *parent = nullptr);
    ~AppState() override;

    // The macOS engine for this process.
    static std::unique_ptr<VpnEngine> defaultEngine(const AppPaths &paths, const ObservableBool &visible);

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
    // Opens the support tab with `text` in its input, for the user to read and send.
    void offerSupport(const QString &text);
    // The pending support message, handed over once (empty when there is none).
    Q_INVOKABLE QString takeSupportDraft();

    // Account.
    // Watches one payment until it is paid (then the profile reloads and paymentCompleted
    // fires), 200 polls pass, or another payment replaces it. Returns at once.
    void watchPayment(QString paymentId);
    bool watchingPayment() const { return bool(m_paymentWatch); }
    QCoro::Task<> logout();
    // The address the home router fetches its VPN configuration from: the personal link for
    // routers, with the chosen country. ApiError "no_sub" without an active link.
    QCoro::Task<QString> routerUrl();
    Q_INVOKABLE void requestLogout();
    // Never fails: the answer, the service's refusal or the no-connection text ends the chat.
    QCoro::Task<> sendSupport(QString text);
    Q_INVOKABLE void requestSendSupport(const QString &text);

    // Parts.
    const SessionState &session() const { return m_session; }
    const Catalogue &catalogue() const { return m_catalogue; }
    const ConnectionState &connection() const { return m_connection; }
    const SupportChat &support() const { return m_support; }

    const AppServices &services() const { return m_services; }

    // Fields.
    VpnEngine &engine() { return *m_engine; }
    Api *api() { return m_api.get(); }
    bool ready() const { return m_ready; }
    bool onboarded() const { return m_onboarded; }
    bool hintSeen() const { return m_hintSeen; }
    bool isTelevision() const { return m_isTelevision; }
    bool syncing() const { return m_syncing; }
    int syncTicks() const { return m_syncTicks; }
    const std::optional<QString> &supportDraft() const { return m_supportDraft; }
    bool hasSupportDraft() const { return m_supportDraft.has_value(); }
    // Whether the pending message is sent as it arrives, or only offered in the input.
    bool supportDraftSends() const { return m_supportDraftSends; }
    int silentTicks() const { return m_silentTicks; }
    bool autoReconnected() const { return m_autoReconnected; }
    bool reapplyPending() const { return m_reapplyPending; }
    bool listeningToStats() const { return bool(m_statsSubscription); }
    bool syncTimerActive() const { return m_syncTimer && m_syncTimer->isActive(); }
    // The service's web host as people type it: the API base's host (and port), no scheme.
    QString webHost() const { return m_apiBaseUrl.authority(); }

signals:
    void readyChanged();
    void onboardedChanged();
    void hintSeenChanged();
    void isTelevisionChanged();
    void supportDraftChanged();
    void tabRequested(AppState::Tab tab);
    // A watched payment went through; the shell says so once.
    void paymentCompleted();

private:
    friend struct AppStateProbe; // tests reach the private steps through it

    void _markHintSeen();
    void _setSupportDraft(const QString &text, bool sends);
    QCoro::Task<std::optional<Json>> _cachedProfile();
    QCoro::Task<> _signedOut();
    QCoro::Task<> _dropToken();
    void _startSync();
    QCoro::Task<> _applyToTunnel();
    // Engine operations (start, stop) run one at a time: each waits for its turn, which
    // `EngineTurn` hands back when it ends. Every switch request records the user's wish
    // (m_wish); an operation whose wish a later request replaced gives way to that one, so
    // the last wish wins, no two starts overlap and no tunnel stays up after a switch-off.
    QCoro::Task<> _engineTurn();
    void _endEngineTurn();
    struct EngineTurn;
    void _listenStats();
    void _onStats(VpnStats sample);
    void failConnect(std::exception_ptr failure);
    QCoro::Task<QString> buildTunnelConfig();
    void _onActive(bool visible);
    void setProfile(Json profile);
    void setToken(std::optional<QString> token);
    void setReady();
    void showServer(const QString &id);
    QString ensureInstallId();

    SessionState *sessionPart() { return &m_session; }
    Catalogue *cataloguePart() { return &m_catalogue; }
    ConnectionState *connectionPart() { return &m_connection; }
    SupportChat *supportPart() { return &m_support; }
    struct PaymentWatch;
    QCoro::Task<> pollPayment(std::shared_ptr<PaymentWatch> watch);
    void stopPaymentWatch();

    AppServices m_services;
    TokenStore m_tokens;
    QUrl m_apiBaseUrl;
    std::unique_ptr<VpnEngine> m_engine;
    std::unique_ptr<Api> m_api;
    SessionState m_session;
    Catalogue m_catalogue;
    ConnectionState m_connection;
    SupportChat m_support;
    std::shared_ptr<PaymentWatch> m_paymentWatch;
    std::chrono::milliseconds m_paymentPeriod{3000};

    bool m_ready = false;
    bool m_onboarded = false;
    bool m_hintSeen = false;
    bool m_isTelevision = false;
    std::unique_ptr<QTimer> m_syncTimer;
    bool m_syncing = false;
    int m_syncTicks = 0;
    std::optional<QString> m_supportDraft;
    bool m_supportDraftSends = true;
    QMetaObject::Connection m_statsSubscription;
    bool m_reapplyPending = false;
    bool m_engineBusy = false;
    QList<QPointer<ObservableBool>> m_engineWaiters;
    quint64 m_wish = 0;
    int m_silentTicks = 0;
    bool m_autoReconnected = false;
};
