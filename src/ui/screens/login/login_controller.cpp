/*
 * Runs the sign-in screen's operations as detached coroutines that report through the controller's
 * properties. The device login posts a start request, keeps the returned key, Telegram link,
 * television code and approve link, then polls with the key on a timer until the service answers
 * done, and signs in with that answer. The phone login requests a code and verifies six digits;
 * the link login sends an address taken from typed or pasted text. After every await a QPointer
 * check confirms the controller still exists, and each step ends in setBusy or fail, which publish
 * the properties.
 */
#include "ui/screens/login/login_controller.h"

#include "ui/screens/login/messages.h"
#include "api/api.h"
#include "app/async.h"
#include "nearby/nearby.h"
#include "platform/desktop_services.h"
#include "app/observable_bool.h"
#include "state/activity.h"
#include "state/app_state.h"

#include "api/service_url.h"

#include <QRegularExpression>

namespace {
using namespace SignInText;

// An optional text of the answer: absent when missing or null, a type error otherwise.
std::optional<QString> optionalText(const Json &answer, const char *key)
{
    // Missing and null are the same to callers: "key": null gives nullopt, while "key": 5 throws.
    const auto it = answer.find(key);
    if (it == answer.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not text");
    return toQString(it->get<std::string>());
}

// The service's Telegram address, when it is one this program may hand to the system: a web
// page or the Telegram app (plain http only on loopback, for development), nothing else a
// hostile answer could name.
std::optional<QUrl> openableTelegramUrl(const QString &text)
{
    // Strict parsing rejects malformed text; the scheme is compared in lower case, so HTTPS and TG
    // pass too, and plain http passes only when isLoopbackHost accepts the host.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed = scheme == QLatin1String("https") || scheme == QLatin1String("tg")
        || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
    if (!url.isValid() || !allowed)
        return std::nullopt;
    return url;
}

QString codeSentHintFor(const Json &answer)
{
    const auto channel = answer.find("channel");
    // A telegram_code channel points to Telegram's verification codes and telegram to the bot; a
    // missing or other channel falls back to the SMS hint.
    if (channel != answer.end() && *channel == "telegram_code")
        return codeFromVerificationCodes;
    if (channel != answer.end() && *channel == "telegram")
        return codeFromBot;
    return codeBySms;
}

// Request bodies are built outside the coroutines: g++ 12 rejects string literals inside
// braced lists there.
Json phoneBody(const QString &phone) { return Json{{"phone", phone.toStdString()}}; }
Json verifyBody(const QString &phone, const QString &code)
{
    return Json{{"phone", phone.toStdString()}, {"code", code.toStdString()}};
}
Json linkBody(const QString &link) { return Json{{"link", link.toStdString()}}; }

// The login key travels as the key query parameter of each poll.
Api::Query pollQuery(const QString &key)
{
    Api::Query query;
    query.insert(QStringLiteral("key"), key);
    return query;
}

} // namespace

LoginController::LoginController(QObject *parent) : QObject(parent)
{
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        // Ticks while the window is hidden do nothing; the visibility watch bound in setState
        // polls once it is shown again.
        if (m_state && m_state->services().activity.visible().value())
            detach(_pollOnce());
    });
}

LoginController::~LoginController()
{
    // No advertisement of this screen's code may outlive it.
    if (m_state)
        detach(stopAdvertisingCode(m_state->services().nearby));
}

void LoginController::setState(AppState *state)
{
    // Coming back to the window polls at once instead of waiting for the next tick.
    const bool changed = rebindState(m_state, m_watching, state, [this](AppState &s) {
        return QList{connect(&s.services().activity.visible(), &ObservableBool::changed, this, [this](bool visible) {
            // Only while polling runs; otherwise a return to the window changes nothing.
            if (visible && m_pollTimer.isActive())
                detach(_pollOnce());
        })};
    });
    // Only a real rebind emits stateChanged.
    if (changed)
        emit stateChanged();
}

// Each setter goes through assign, which stores the value and publishes.
void LoginController::setMode(Mode mode) { assign(m_mode, mode); }

void LoginController::setOtherWaysOpen(bool open) { assign(m_otherWaysOpen, open); }

void LoginController::setPhoneInput(const QString &text) { assign(m_phoneInput, text); }

void LoginController::setCodeInput(const QString &text) { assign(m_codeInput, text); }

void LoginController::setLinkInput(const QString &text) { assign(m_linkInput, text); }

void LoginController::setBusy(bool busy, bool clearError)
{
    // clearError lets a new attempt start without the previous error showing.
    m_busy = busy;
    if (clearError)
        m_errorMessage.clear();
    m_notifier.publish();
}

void LoginController::fail(const QString &message)
{
    m_errorMessage = message;
    m_notifier.publish();
}

void LoginController::stopPolling()
{
    m_pollTimer.stop();
    // Clearing the key makes any poll that starts later return at once.
    m_loginKey.reset();
}

QString LoginController::splitCode(const QString &code)
{
    return code.size() == 6 ? code.left(3) + QLatin1Char(' ') + code.right(3) : code;
}

QCoro::Task<> LoginController::_startDeviceLogin(bool tv)
{
    QPointer<LoginController> self(this);
    QPointer<AppState> state = m_state;
    // Without a state or an API client nothing starts and busy stays off.
    if (!state || !state->api())
        co_return;
    setBusy(true, true);
    std::exception_ptr failure;
    try {
        const Json answer = co_await state->api()->post(QStringLiteral("/auth/telegram/start"));
        const std::optional<QString> key = optionalText(answer, "key");
        // The key is required and the other fields may be absent; a field of the wrong type throws
        // and ends as an error message.
        if (!key)
            throw std::invalid_argument("the start answer carries no key");
        const auto url = optionalText(answer, "url");
        const auto code = optionalText(answer, "code");
        const auto approve = optionalText(answer, "approve_url");
        // The fields are stored only if the controller survived the request.
        if (!self)
            co_return;
        m_loginKey = key;
        m_telegramUrl = url;
        m_tvCode = code;
        m_approveUrl = approve;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failure, or a state lost during the request, leaves the mode as it was and shows the
    // error; a lost state with no exception shows noConnection.
    if (failure || !state) {
        m_errorMessage = failure ? userMessage(failure, noConnection) : noConnection;
        setBusy(false, false);
        co_return;
    }
    // The new mode is published before the timer starts and before the Telegram link is opened.
    m_mode = tv ? Mode::Tv : Mode::TelegramWait;
    m_notifier.publish();
    // Only the television login advertises its code nearby; _back and the destructor stop it.
    if (tv && m_tvCode)
        detach(advertiseCode(state->services().nearby, *m_tvCode));
    // Television polls every 3000 ms and Telegram every 2000 ms; the first poll waits for the
    // first tick.
    m_pollTimer.start(tv ? televisionPollPeriod : telegramPollPeriod);
    if (!tv && m_telegramUrl) {
        bool opened = false;
        // A link that openableTelegramUrl rejects counts as not opened; polling goes on either
        // way, so a login finished elsewhere still completes.
        if (const std::optional<QUrl> url = openableTelegramUrl(*m_telegramUrl))
            opened = co_await state->services().urlOpener.open(*url);
        if (!self)
            co_return;
        if (!opened)
            m_errorMessage = telegramNotOpened;
    }
    setBusy(false, false);
}

void LoginController::reopenTelegram()
{
    // The failure callback runs through a QPointer, so it is skipped if the screen is gone by
    // then.
    const std::optional<QUrl> url = m_telegramUrl ? openableTelegramUrl(*m_telegramUrl) : std::nullopt;
    if (url && m_state)
        openInBackground(m_state->services().urlOpener, *url, [self = QPointer(this)] {
            if (self)
                self->fail(telegramNotOpened);
        });
}

QCoro::Task<> LoginController::_pollOnce()
{
    // No key means no login to poll; the in-flight flag keeps a timer tick and a visibility change
    // from sending two polls at once.
    if (!m_loginKey || m_pollInFlight)
        co_return;
    QPointer<LoginController> self(this);
    m_pollInFlight = true;
    Json answer;
    std::exception_ptr failure;
    try {
        answer = co_await m_state->api()->get(QStringLiteral("/auth/telegram/poll"), pollQuery(*m_loginKey));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_pollInFlight = false;
    if (failure) {
        try {
            // Rethrown only to sort the error by its type.
            std::rethrow_exception(failure);
        } catch (const ApiError &e) {
            if (e.status == 410) { // the service ended this login
                stopPolling();
                fail(e.message());
            }
        } catch (...) {
        }
        co_return; // anything else: the next tick polls again
    }
    const auto done = answer.find("done");
    // Only a boolean true done ends polling; false, absent or another type waits for the next
    // tick.
    if (done == answer.end() || !done->is_boolean() || !done->get<bool>())
        co_return;
    // Polling stops before the sign-in, so later ticks send nothing while the token is saved.
    stopPolling();
    co_await signIn(std::move(answer));
}

QCoro::Task<> LoginController::signIn(Json answer)
{
    QPointer<LoginController> self(this);
    std::exception_ptr failure;
    try {
        // saveToken receives the whole poll answer.
        co_await m_state->saveToken(std::move(answer));
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure while saving shows its message, with profileNotLoaded as the fallback text.
    if (self && failure)
        fail(userMessage(failure, profileNotLoaded));
}

QCoro::Task<LoginController::Outcome> LoginController::submitSignIn(QString path, Json body)
{
    QPointer<LoginController> self(this);
    try {
        Json answer = co_await m_state->api()->post(path, std::move(body));
        // Without the controller the answer is not saved.
        if (self)
            co_await m_state->saveToken(std::move(answer));
    } catch (...) {
        // Failures of the request and of saving the token both come back in the outcome and are
        // never thrown out of this task.
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

QCoro::Task<> LoginController::_requestCode()
{
    if (!m_state) // nothing to sign in to before the view binds the state
        co_return;
    QPointer<LoginController> self(this);
    setBusy(true, true);
    std::exception_ptr failure;
    QString hint;
    try {
        const Json answer = co_await m_state->api()->post(QStringLiteral("/auth/phone/request"),
                                                          phoneBody(m_phoneInput));
        hint = codeSentHintFor(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failure keeps the phone mode; success moves to code entry with the channel's hint.
    if (failure) {
        m_errorMessage = userMessage(failure, noConnection);
    } else {
        m_codeSentHint = hint;
        m_mode = Mode::Code;
    }
    setBusy(false, false);
}

QCoro::Task<> LoginController::_verify()
{
    // Runs only for exactly six characters; other input is ignored without a message.
    if (!m_state || m_codeInput.size() != 6)
        co_return;
    QPointer<LoginController> self(this);
    setBusy(true, true);
    const std::exception_ptr failure =
        (co_await submitSignIn(QStringLiteral("/auth/phone/verify"), verifyBody(m_phoneInput, m_codeInput))).failure;
    if (!self)
        co_return;
    if (failure) {
        m_errorMessage = userMessage(failure, noConnection);
        // Only service errors clear the code; a connection failure keeps the digits so the same
        // code can be sent again.
        if (isApiError(failure))
            m_codeInput.clear(); // empty cells: the next six digits verify again
    }
    setBusy(false, false);
}

QCoro::Task<> LoginController::_linkLogin(bool paste)
{
    // A link login while another operation is busy is ignored.
    if (!m_state || m_busy)
        co_return;
    if (paste) {
        const std::optional<QString> clip = m_state->services().clipboard.text();
        // Blank clipboard text leaves the input as it was.
        if (clip && !clip->trimmed().isEmpty())
            setLinkInput(clip->trimmed());
    }
    // The link ends at the first white space of any kind: bot messages put a no-break space
    // before their dash.
    static const QRegularExpression address(QStringLiteral("https?://\\S+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = address.match(m_linkInput);
    const QString link = match.hasMatch() ? match.captured() : m_linkInput.trimmed();
    if (link.isEmpty()) {
        fail(noLink);
        co_return;
    }
    QPointer<LoginController> self(this);
    setBusy(true, true);
    const std::exception_ptr failure = (co_await submitSignIn(QStringLiteral("/auth/link"), linkBody(link))).failure;
    if (!self)
        co_return;
    if (failure)
        m_errorMessage = userMessage(failure, noConnection);
    setBusy(false, false);
}

void LoginController::_back()
{
    // Stops the nearby advertisement and the polling; busy, the inputs and the stored codes and
    // links stay as they are.
    if (m_state)
        detach(stopAdvertisingCode(m_state->services().nearby));
    stopPolling();
    m_mode = Mode::Choose;
    m_errorMessage.clear();
    m_notifier.publish();
}

// Each action launches its coroutine without waiting for it; results arrive through the
// properties.
void LoginController::startDeviceLogin(bool tv) { detach(_startDeviceLogin(tv)); }
void LoginController::requestCode() { detach(_requestCode()); }
void LoginController::verify() { detach(_verify()); }
void LoginController::linkLogin(bool paste) { detach(_linkLogin(paste)); }
