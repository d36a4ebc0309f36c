/*
 * Drives the router screen through its steps. probe stores a RouterInfo; install, remove and pay
 * run as detached coroutines that report progress and end in Result, Done or a failure message.
 * The account properties (offers and price lines) are read from the session profile's subscription
 * map and the catalogue config, and are re-announced whenever the bound state reports a change to
 * either. Each coroutine keeps a QPointer to the controller and touches members only after
 * checking it, so an operation that outlives the page changes nothing on it. install and remove
 * need a non-empty password before anything starts.
 */
#include "ui/screens/router/router_controller.h"

#include "api/api.h"
#include "api/api_error.h"
#include "api/service_url.h"
#include "router/messages.h"
#include "app/async.h"
#include "platform/desktop_services.h"
#include "platform/preferences.h"
#include "state/app_state.h"
#include "state/pricing.h"
#include "ui/state_binding.h"

using namespace HomeRouterText;

RouterController::RouterController(QObject *parent) : QObject(parent) {}

void RouterController::setState(AppState *state)
{
    // Both profile and config changes feed accountChanged, since the offers depend on the
    // subscription as well as the price.
    const bool changed = rebindState(m_state, m_watching, state, [this](AppState &s) {
        return QList{connect(&s.session(), &SessionState::profileChanged, this, &RouterController::accountChanged),
                     connect(&s.catalogue(), &Catalogue::configChanged, this, &RouterController::accountChanged)};
    });
    if (!changed)
        return;
    emit stateChanged();
    // Also emitted on every rebinding, so each account property is reread against the new state.
    emit accountChanged();
}

RouterController::Verdict RouterController::verdict() const
{
    // Before any probe the verdict reads NotFound. Otherwise the probe's verdict is converted
    // through its integer value, which relies on both enums listing their values in the same
    // order.
    return m_info ? Verdict(int(m_info->verdict)) : Verdict::NotFound;
}

QString RouterController::routerName() const
{
    const QString name = m_info ? m_info->name() : QString();
    // An empty name, or no probe yet, shows unnamedRouter instead.
    return name.isEmpty() ? unnamedRouter : name;
}

// A key of the profile's subscription map, or null.
const Json *RouterController::subscriptionValue(const char *key) const
{
    // Each step gives null when something is absent: no state, no profile loaded, no subscription
    // member, or no such key.
    const std::optional<Profile> *profile = m_state ? &m_state->session().profile() : nullptr;
    const Json *sub = profile && *profile ? member((*profile)->document, "subscription") : nullptr;
    return sub ? member(*sub, key) : nullptr;
}

Json RouterController::_router() const
{
    const Json *router = subscriptionValue("router");
    // A missing or non-object router entry becomes an empty object, so every flag read from it is
    // false.
    return router && router->is_object() ? *router : Json::object();
}

std::optional<qint64> RouterController::_routerPrice() const
{
    // Without a catalogue config there is no price. payOffer is then false, and priceLine,
    // trialPriceText, payLine and payButton are empty.
    if (!m_state || !m_state->catalogue().config())
        return std::nullopt;
    return routerPrice(&*m_state->catalogue().config());
}

bool RouterController::trial() const
{
    return isTrialTariff(subscriptionValue("tariff"));
}

namespace {
// True only for a present boolean true; a string "true" or the number 1 reads false.
bool flag(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    return value && value->is_boolean() && value->get<bool>();
}
} // namespace

bool RouterController::subscriptionOffer() const { return trial() && !flag(_router(), "paid"); }

QString RouterController::priceLine() const
{
    const std::optional<qint64> price = _routerPrice();
    // No line while the price is unknown or once the add-on is paid.
    if (!price || flag(_router(), "paid"))
        return {};
    return HomeRouterText::priceLine(*price);
}

QString RouterController::trialPriceText() const
{
    const std::optional<qint64> price = _routerPrice();
    return price ? trialPrice(*price) : QString();
}

bool RouterController::payOffer() const
{
    const Json router = _router();
    // Offered only when the price is known, the subscription's router entry allows paying with
    // can_pay, and it is not yet paid.
    return _routerPrice() && flag(router, "can_pay") && !flag(router, "paid");
}

QString RouterController::payLine() const
{
    const std::optional<qint64> price = _routerPrice();
    return price ? HomeRouterText::payLine(*price) : QString();
}

QString RouterController::payButton() const
{
    const std::optional<qint64> price = _routerPrice();
    return price ? HomeRouterText::payButton(*price) : QString();
}

void RouterController::setStep(Step step)
{
    // Always emits, even for the same step. stepChanged is also the notifier of verdict,
    // routerName, error and keyChanged.
    m_step = step;
    emit stepChanged();
}

void RouterController::setProgress(const QString &text)
{
    m_progress = text;
    emit progressChanged();
}

void RouterController::clearError()
{
    // Emits nothing: callers follow it with setStep, whose stepChanged makes the view reread error
    // and keyChanged.
    m_error.reset();
    m_keyChanged = false;
}

void RouterController::_fail(const QString &message, bool keyChanged)
{
    m_error = message;
    m_keyChanged = keyChanged;
    setStep(Step::Result);
}

void RouterController::_fail(std::exception_ptr failure, const QString &otherwise)
{
    // The failure is rethrown only to learn its type: a RouterKeyChanged sets keyChanged, and any
    // other exception is swallowed here. The text itself comes from userMessage.
    bool keyChanged = false;
    try {
        std::rethrow_exception(failure);
    } catch (const RouterKeyChanged &) {
        keyChanged = true;
    } catch (...) {
    }
    _fail(userMessage(failure, otherwise), keyChanged);
}

void RouterController::probe() { detach(_probe()); }

QCoro::Task<> RouterController::_probe()
{
    // probe() detaches this task, so the controller may be destroyed while the probe runs; self is
    // checked after the await before m_info is written.
    QPointer<RouterController> self(this);
    clearError();
    setStep(Step::Probing);
    const RouterInfo info = co_await m_environment.probe();
    if (!self)
        co_return;
    m_info = info;
    setStep(Step::Result);
}

QCoro::Task<std::unique_ptr<RouterSession>> RouterController::_connect(Preferences &preferences, QString ip, QString password,
                                                                       RouterSession::Limits limits)
{
    const QString pinKey = QStringLiteral("router_key_") + ip;
    const QVariant pinned = preferences.value(pinKey);
    std::unique_ptr<RouterSession> session =
        co_await RouterSession::connect(ip, password, pinned.isValid() ? std::optional(pinned.toString()) : std::nullopt, limits);
    if (!pinned.isValid())
        preferences.setValue(pinKey, session->hostKey()); // once, never replaced
    co_return session;
}

std::function<void(QString)> RouterController::progressReport()
{
    // Captures a QPointer instead of this, so progress reported after the controller is gone is
    // dropped.
    return [self = QPointer(this)](const QString &text) {
        if (self)
            self->setProgress(text);
    };
}

std::function<QCoro::Task<std::unique_ptr<RouterSession>>()> RouterController::connector(const QString &password) const
{
    // Used only after m_state and m_info were checked. An info without an ip gives an empty
    // address. preferences is captured by reference into the state's services, so that state must
    // outlive the returned function.
    return [&preferences = m_state->services().preferences, ip = m_info->ip.value_or(QString()), password,
            limits = m_environment.session] { return _connect(preferences, ip, password, limits); };
}

bool RouterController::passwordGiven(const QString &password)
{
    if (password.isEmpty())
        _fail(noPassword); // no connection is tried without one
    return !password.isEmpty();
}

void RouterController::install(const QString &password)
{
    if (passwordGiven(password))
        detach(_install(password));
}

QCoro::Task<> RouterController::_install(QString password)
{
    if (!m_state || !m_info)
        co_return;
    // What the operation needs is copied: it runs to its end even if the page closes.
    QPointer<RouterController> self(this);
    // Each step lambda checks this QPointer. If the state disappears mid-install, routerUrl throws
    // installBroken and accountChanged skips the refresh.
    QPointer<AppState> state = m_state;
    HomeRouterInstall steps;
    steps.progress = progressReport();
    // Left empty when the VPN is already off.
    if (state->connection().status() != ConnectionState::VpnStatus::Off)
        steps.tunnelOff = [state] { return state->disconnectVpn(); };
    steps.connect = connector(password);
    steps.routerUrl = [state]() -> QCoro::Task<QString> {
        if (!state)
            throw RouterError(installBroken);
        co_return co_await state->routerUrl();
    };
    steps.accountChanged = [state]() -> QCoro::Task<> {
        if (state)
            co_await state->refreshMe();
    };
    steps.settings = m_environment.install;
    clearError();
    setStep(Step::Working);
    // The failure is held until after the await, so self can be checked before any member is
    // touched.
    std::exception_ptr failure;
    try {
        co_await installHomeRouter(std::move(steps));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // userMessage picks the failure's own sentence, falling back to installBroken; a
    // RouterKeyChanged also sets keyChanged.
    if (failure)
        _fail(failure, installBroken);
    else
        setStep(Step::Done);
}

void RouterController::remove(const QString &password)
{
    if (passwordGiven(password))
        detach(_remove(password));
}

QCoro::Task<> RouterController::_remove(QString password)
{
    // Same guard as install: without a bound state or a probe result nothing runs and the step
    // stays as it was.
    if (!m_state || !m_info)
        co_return;
    QPointer<RouterController> self(this);
    HomeRouterRemoval steps;
    steps.progress = progressReport();
    steps.connect = connector(password);
    clearError();
    setStep(Step::Working);
    std::exception_ptr failure;
    try {
        co_await removeHomeRouter(std::move(steps));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Only the router's own words; anything else is a broken connection.
        _fail(failure, removeBroken);
        co_return;
    }
    // Success returns to Result rather than Done and is announced with a toast.
    setStep(Step::Result);
    emit toastRequested(removed);
}

void RouterController::pay() { detach(_pay()); }

QCoro::Task<> RouterController::_pay()
{
    if (!m_state || !m_state->api())
        co_return;
    QPointer<RouterController> self(this);
    QPointer<AppState> state = m_state;
    Json body = Json::object();
    // The request always asks for the "1m" period with the "sbp" method.
    body["period"] = "1m";
    body["method"] = "sbp";
    QString toast;
    try {
        const Json answer = co_await state->api()->post(QStringLiteral("/router/pay"), std::move(body));
        const Json *url = member(answer, "url");
        // Only a string url that openableWebUrl accepts is opened; any other answer ends quietly,
        // with no toast.
        const std::optional<QUrl> page = url && url->is_string() ? openableWebUrl(jsonText(*url)) : std::nullopt;
        if (page && state)
            openPageOrCopy(state->services().urlOpener, state->services().clipboard, *page, self.data());
    } catch (...) {
        // Any exception becomes a toast, worded by the failure itself or by payNoConnection.
        toast = userMessage(std::current_exception(), payNoConnection);
    }
    if (self && !toast.isEmpty())
        emit toastRequested(toast);
}

void RouterController::openGuide()
{
    // guideUrl is optional in the probe result; without one nothing opens.
    if (!m_state || !m_info || !m_info->guideUrl)
        return;
    if (const std::optional<QUrl> guide = openableWebUrl(*m_info->guideUrl))
        openPageOrCopy(m_state->services().urlOpener, m_state->services().clipboard, *guide, this);
}

void RouterController::askSupport()
{
    if (m_state)
        // The router's name came from the network: the user sees it before anything is sent.
        m_state->offerSupport(supportAboutKey(routerName()));
    // Emitted even without a state, so the page still closes.
    emit closeRequested();
}

void RouterController::subscribe()
{
    if (m_state)
        m_state->openTab(AppState::Tab::Subscription);
    emit closeRequested();
}
