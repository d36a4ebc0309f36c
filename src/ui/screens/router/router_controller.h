#pragma once

#include "app/json.h"
#include "router/router_install.h"
#include "router/router_probe.h"
#include "router/router_session.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AppState;
class Preferences;

// Where the router screen reaches the network: the probe, the SSH port and limits, and the
// services that tell public addresses. Tests and screenshots put their own here.
struct RouterEnvironment {
    std::function<QCoro::Task<RouterInfo>()> probe = [] { return probeRouter(); };
    RouterSession::Limits session;
    RouterInstallSettings install;
};

// The router screen: finds and judges the home router, installs the VPN on it with a
// self-undoing trial, removes it, and offers the router add-on.
class RouterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(Verdict verdict READ verdict NOTIFY stepChanged)
    Q_PROPERTY(QString routerName READ routerName NOTIFY stepChanged)
    Q_PROPERTY(QString progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString error READ error NOTIFY stepChanged)
    // The router's key changed since it was pinned: nothing goes on, support can help.
    Q_PROPERTY(bool keyChanged READ keyChanged NOTIFY stepChanged)
    Q_PROPERTY(bool subscriptionOffer READ subscriptionOffer NOTIFY accountChanged)
    Q_PROPERTY(QString priceLine READ priceLine NOTIFY accountChanged)
    Q_PROPERTY(QString trialPriceText READ trialPriceText NOTIFY accountChanged)
    Q_PROPERTY(bool payOffer READ payOffer NOTIFY accountChanged)
    Q_PROPERTY(QString payLine READ payLine NOTIFY accountChanged)
    Q_PROPERTY(QString payButton READ payButton NOTIFY accountChanged)

public:
    enum class Step { Intro, Probing, Result, Working, Done };
    Q_ENUM(Step)
    enum class Verdict { NotFound, Unsupported, Soon, Flashable, Install };
    Q_ENUM(Verdict)

    explicit RouterController(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    void setEnvironment(RouterEnvironment environment) { m_environment = std::move(environment); }

    Step step() const { return m_step; }
    Verdict verdict() const;
    QString routerName() const;
    QString progress() const { return m_progress; }
    QString error() const { return m_error.value_or(QString()); }
    bool keyChanged() const { return m_keyChanged; }
    // An installable router on a trial subscription without the add-on: subscribe first.
    bool subscriptionOffer() const;
    // "Первые сутки бесплатно, дальше N ₽ в месяц." when the add-on is not paid yet.
    QString priceLine() const;
    // ": первые сутки бесплатно, дальше N ₽ в месяц" when the price is known.
    QString trialPriceText() const;
    bool payOffer() const;
    QString payLine() const;
    QString payButton() const;

    Q_INVOKABLE void probe();
    Q_INVOKABLE void install(const QString &password);
    Q_INVOKABLE void remove(const QString &password);
    Q_INVOKABLE void pay();
    Q_INVOKABLE void openGuide();
    // To the subscription tab; the page closes.
    Q_INVOKABLE void subscribe();
    // To the support chat with the changed key as the first message; the page closes.
    Q_INVOKABLE void askSupport();

signals:
    void stateChanged();
    void stepChanged();
    void progressChanged();
    void accountChanged();
    void toastRequested(const QString &text);
    void closeRequested();

private:
    QCoro::Task<> _probe();
    QCoro::Task<> _install(QString password);
    QCoro::Task<> _remove(QString password);
    QCoro::Task<> _pay();
    // Opens a session with the router's pinned key; the first key seen is pinned for good.
    static QCoro::Task<std::unique_ptr<RouterSession>> _connect(Preferences &preferences, QString ip, QString password,
                                                                RouterSession::Limits limits);
    // What an operation under way reports and how it reaches the router: both are copied into
    // the operation, which runs to its end even if the page closes.
    std::function<void(QString)> progressReport();
    std::function<QCoro::Task<std::unique_ptr<RouterSession>>()> connector(const QString &password) const;
    void clearError();
    void _fail(const QString &message, bool keyChanged = false);
    // The failure's own sentence, or `otherwise`.
    void _fail(std::exception_ptr failure, const QString &otherwise);
    bool passwordGiven(const QString &password);
    void setStep(Step step);
    void setProgress(const QString &text);
    const Json *subscriptionValue(const char *key) const;
    Json _router() const;
    std::optional<qint64> _routerPrice() const;
    bool trial() const;

    QPointer<AppState> m_state;
    QList<QMetaObject::Connection> m_watching;
    RouterEnvironment m_environment;
    Step m_step = Step::Intro;
    std::optional<RouterInfo> m_info;
    QString m_progress;
    std::optional<QString> m_error;
    bool m_keyChanged = false;
};
