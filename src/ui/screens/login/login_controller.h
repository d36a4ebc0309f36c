/*
 * Declares the sign-in screen's QML element: a mode the view switches on, the inputs it writes,
 * and the read-only results of the operations, such as the error text, the television code and the
 * code hint. The Q_INVOKABLE actions start those operations; one ChangeNotifier publishes the
 * listed properties after each step, while stateChanged comes from setState alone. Plain getters
 * without properties expose the raw device-login fields and whether polling runs.
 */
#pragma once

#include "app/json.h"
#include "ui/state_binding.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppState;

// The sign-in screen's state and its ways in: the Telegram (or television) device login with
// its polling, the phone code and the personal link. Every way in ends in AppState::saveToken;
// a controller destroyed with its screen ends its operations quietly.
class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool otherWaysOpen READ otherWaysOpen WRITE setOtherWaysOpen NOTIFY otherWaysOpenChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString tvCode READ tvCodeText NOTIFY tvCodeChanged)
    Q_PROPERTY(QString approveUrl READ approveUrlText NOTIFY approveUrlChanged)
    Q_PROPERTY(bool hasTelegramUrl READ hasTelegramUrl NOTIFY hasTelegramUrlChanged)
    Q_PROPERTY(QString phoneInput READ phoneInput WRITE setPhoneInput NOTIFY phoneInputChanged)
    Q_PROPERTY(QString codeInput READ codeInput WRITE setCodeInput NOTIFY codeInputChanged)
    Q_PROPERTY(QString linkInput READ linkInput WRITE setLinkInput NOTIFY linkInputChanged)
    Q_PROPERTY(QString codeSentHint READ codeSentHint NOTIFY codeSentHintChanged)

public:
    // Choose is the start and the target of back; TelegramWait and Tv follow a started device
    // login, Code follows a code request, and Phone and Link are reached only through setMode.
    enum class Mode { Choose, TelegramWait, Phone, Code, Tv, Link };
    Q_ENUM(Mode)

    explicit LoginController(QObject *parent = nullptr);
    ~LoginController() override;

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool busy() const { return m_busy; }
    bool otherWaysOpen() const { return m_otherWaysOpen; }
    void setOtherWaysOpen(bool open);
    QString errorMessage() const { return m_errorMessage; }
    // Present from a started device login until polling stops.
    const std::optional<QString> &loginKey() const { return m_loginKey; }
    const std::optional<QString> &tvCode() const { return m_tvCode; }
    const std::optional<QString> &approveUrl() const { return m_approveUrl; }
    const std::optional<QString> &telegramUrl() const { return m_telegramUrl; }
    // True while the poll timer runs.
    bool polling() const { return m_pollTimer.isActive(); }
    QString phoneInput() const { return m_phoneInput; }
    void setPhoneInput(const QString &text);
    QString codeInput() const { return m_codeInput; }
    void setCodeInput(const QString &text);
    QString linkInput() const { return m_linkInput; }
    void setLinkInput(const QString &text);
    QString codeSentHint() const { return m_codeSentHint; }

    // Start operations for the view.
    Q_INVOKABLE void startDeviceLogin(bool tv);
    Q_INVOKABLE void requestCode();
    Q_INVOKABLE void verify();
    Q_INVOKABLE void linkLogin(bool paste);
    // Also stops polling and any nearby advertisement.
    Q_INVOKABLE void back() { _back(); }
    Q_INVOKABLE void reopenTelegram();
    // The television code as shown: "123 456" for six characters, unchanged otherwise.
    Q_INVOKABLE static QString splitCode(const QString &code);

    // Poll intervals of the Telegram and the television login.
    static constexpr std::chrono::milliseconds telegramPollPeriod{2000};
    static constexpr std::chrono::milliseconds televisionPollPeriod{3000};

signals:
    void stateChanged();
    void modeChanged();
    void busyChanged();
    void otherWaysOpenChanged();
    void errorMessageChanged();
    void tvCodeChanged();
    void approveUrlChanged();
    void hasTelegramUrlChanged();
    void phoneInputChanged();
    void codeInputChanged();
    void linkInputChanged();
    void codeSentHintChanged();

private:
    friend struct LoginControllerProbe; // tests reach the private steps through it

    QCoro::Task<> _startDeviceLogin(bool tv);
    QCoro::Task<> _pollOnce();
    QCoro::Task<> _requestCode();
    QCoro::Task<> _verify();
    QCoro::Task<> _linkLogin(bool paste = false);
    void _back();

    template <typename T>
    void assign(T &field, const T &value)
    {
        field = value;
        m_notifier.publish();
    }
    // Saves the token from a finished poll answer; a failure becomes the error message.
    QCoro::Task<> signIn(Json answer);
    // Posts a sign-in request and completes the sign-in with its answer; the failure, if any.
    // (Wrapped: a task cannot carry an exception_ptr as its value.)
    struct Outcome {
        std::exception_ptr failure;
    };
    QCoro::Task<Outcome> submitSignIn(QString path, Json body);
    // clearError drops the previous error as an attempt starts.
    void setBusy(bool busy, bool clearError);
    // Shows a message without touching busy.
    void fail(const QString &message);
    // Stops the timer and drops the login key.
    void stopPolling();
    // Empty text when there is no code.
    QString tvCodeText() const { return m_tvCode.value_or(QString()); }
    QString approveUrlText() const { return m_approveUrl.value_or(QString()); }
    bool hasTelegramUrl() const { return m_telegramUrl.has_value(); }

    // Null once the AppState is destroyed.
    QPointer<AppState> m_state;
    QList<QMetaObject::Connection> m_watching;
    Mode m_mode = Mode::Choose;
    bool m_busy = false;
    bool m_otherWaysOpen = false;
    QString m_errorMessage;
    // Set by a started device login and cleared by stopPolling; each poll sends it.
    std::optional<QString> m_loginKey;
    // Shown, and advertised nearby, for the television login.
    std::optional<QString> m_tvCode;
    std::optional<QString> m_approveUrl;
    // Raw text from the service; openableTelegramUrl checks it each time it is opened.
    std::optional<QString> m_telegramUrl;
    QTimer m_pollTimer;
    // Set during a poll request so overlapping triggers skip.
    bool m_pollInFlight = false;
    QString m_phoneInput;
    QString m_codeInput;
    QString m_linkInput;
    // Which channel the code went by, set after a successful code request.
    QString m_codeSentHint;
    // The names must match the Q_PROPERTY names; state is not listed because setState emits
    // stateChanged itself.
    ChangeNotifier m_notifier{*this, {"mode", "busy", "otherWaysOpen", "errorMessage", "tvCode", "approveUrl", "hasTelegramUrl", "phoneInput", "codeInput", "linkInput", "codeSentHint"}};
};
