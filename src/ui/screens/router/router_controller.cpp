#include "ui/screens/router/router_controller.h"

#include "api/api.h"
#include "api/api_error.h"
#include "api/service_url.h"
#include "app/async.h"
#include "platform/desktop_services.h"
#include "platform/preferences.h"
#include "state/app_state.h"
#include "state/pricing.h"
#include "ui/state_binding.h"

namespace {
const QString noPassword = QStringLiteral("Введите пароль от роутера");
const QString rulesDown = QStringLiteral("VPN на роутере не заработал. Роутер вернул всё как было — интернет работает напрямую");
const QString notThroughRouter =
    QStringLiteral("Не удалось убедиться, что это устройство ходит через VPN роутера. Роутер через минуту сам вернёт всё как было");
const QString installBroken =
    QStringLiteral("Связь с роутером прервалась. Если интернет пропал — подождите 2 минуты, роутер сам вернёт всё как было");
const QString removeBroken = QStringLiteral("Связь с роутером прервалась. Попробуйте ещё раз");

// The message a failure of the router screen shows: the typed ones as they are.
QString messageFor(std::exception_ptr failure, const QString &otherwise)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RouterError &e) {
        return e.message();
    } catch (const ApiError &e) {
        return e.message();
    } catch (...) {
        return otherwise;
    }
}
} // namespace

RouterController::RouterController(QObject *parent) : QObject(parent) {}

void RouterController::setState(AppState *state)
{
    const bool changed = rebindState(m_state, m_watching, state, [this](AppState &s) {
        return QList{connect(&s.session(), &SessionState::profileChanged, this, &RouterController::accountChanged),
                     connect(&s.catalogue(), &Catalogue::configChanged, this, &RouterController::accountChanged)};
    });
    if (!changed)
        return;
    emit stateChanged();
    emit accountChanged();
}

RouterController::Verdict RouterController::verdict() const
{
    return m_info ? Verdict(int(m_info->verdict)) : Verdict::NotFound;
}

QString RouterController::routerName() const
{
    const QString name = m_info ? m_info->name() : QString();
    return name.isEmpty() ? QStringLiteral("Роутер") : name;
}

// A key of the profile's subscription map, or null.
const Json *RouterController::subscriptionValue(const char *key) const
{
    const std::optional<Profile> *profile = m_state ? &m_state->session().profile() : nullptr;
    const Json *sub = profile && *profile ? member((*profile)->document, "subscription") : nullptr;
    return sub ? member(*sub, key) : nullptr;
}

Json RouterController::_router() const
{
    const Json *router = subscriptionValue("router");
    return router && router->is_object() ? *router : Json::object();
}

std::optional<qint64> RouterController::_routerPrice() const
{
    if (!m_state || !m_state->catalogue().config())
        return std::nullopt;
    return routerPrice(&*m_state->catalogue().config());
}

bool RouterController::trial() const
{
    return isTrialTariff(subscriptionValue("tariff"));
}

namespace {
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
    if (!price || flag(_router(), "paid"))
        return {};
    return QStringLiteral("Первые сутки бесплатно, дальше ") + QString::number(*price) + QStringLiteral(" ₽ в месяц.");
}

QString RouterController::trialPriceText() const
{
    const std::optional<qint64> price = _routerPrice();
    return price ? QStringLiteral(": первые сутки бесплатно, дальше ") + QString::number(*price) + QStringLiteral(" ₽ в месяц") : QString();
}

bool RouterController::payOffer() const
{
    const Json router = _router();
    return _routerPrice() && flag(router, "can_pay") && !flag(router, "paid");
}

QString RouterController::payLine() const
{
    const std::optional<qint64> price = _routerPrice();
    return price ? QStringLiteral("Первые сутки бесплатно. Чтобы роутер работал дальше — ") + QString::number(*price)
            + QStringLiteral(" ₽ в месяц.")
                 : QString();
}

QString RouterController::payButton() const
{
    const std::optional<qint64> price = _routerPrice();
    return price ? QStringLiteral("Оставить роутер — ") + QString::number(*price) + QStringLiteral(" ₽/мес") : QString();
}

void RouterController::setStep(Step step)
{
    m_step = step;
    emit stepChanged();
}

void RouterController::setProgress(const QString &text)
{
    m_progress = text;
    emit progressChanged();
}

void RouterController::_fail(const QString &message)
{
    m_error = message;
    setStep(Step::Result);
}

void RouterController::probe() { detach(_probe()); }

QCoro::Task<> RouterController::_probe()
{
    QPointer<RouterController> self(this);
    m_error.reset();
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
    QPointer<AppState> state = m_state;
    Preferences &preferences = m_state->services().preferences;
    const QString ip = m_info->ip.value_or(QString());
    const RouterEnvironment environment = m_environment;
    m_error.reset();
    setProgress(QStringLiteral("Подключаемся к роутеру"));
    setStep(Step::Working);
    const auto report = [self](const QString &text) {
        if (self)
            self->setProgress(text);
    };
    std::unique_ptr<RouterSession> session;
    std::exception_ptr failure;
    try {
        if (state->connection().status() != ConnectionState::VpnStatus::Off) {
            report(QStringLiteral("Выключаем VPN на этом устройстве — дальше его включит роутер"));
            co_await state->disconnectVpn();
        }
        session = co_await _connect(preferences, ip, password, environment.session);
        const QByteArray script = routerScript();
        if (!state)
            throw RouterError(installBroken);
        const QString url = co_await state->routerUrl();
        co_await installOnRouter(*session, routerHwid(session->hostKey()), report, script, url, environment.install.ipServices);
        report(QStringLiteral("Проверяем, что интернет дома идёт через VPN"));
        if (!co_await waitRouterUp(*session, environment.install))
            throw RouterError(rulesDown);
        const std::optional<QString> exit = co_await routerExitIp(*session, environment.install);
        const std::optional<QString> mine = co_await _myIp(environment.install);
        if (!exit || !mine || *exit != *mine)
            throw RouterError(notThroughRouter);
        co_await confirmRouter(*session);
        if (state)
            co_await state->refreshMe();
    } catch (...) {
        failure = std::current_exception();
    }
    if (session)
        co_await session->close();
    if (!self)
        co_return;
    if (failure)
        _fail(messageFor(failure, installBroken));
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
    if (!m_state || !m_info)
        co_return;
    QPointer<RouterController> self(this);
    Preferences &preferences = m_state->services().preferences;
    const QString ip = m_info->ip.value_or(QString());
    const RouterSession::Limits limits = m_environment.session;
    m_error.reset();
    setProgress(QStringLiteral("Удаляем VPN с роутера"));
    setStep(Step::Working);
    std::unique_ptr<RouterSession> session;
    std::exception_ptr failure;
    try {
        session = co_await _connect(preferences, ip, password, limits);
        co_await removeFromRouter(*session, routerScript());
    } catch (...) {
        failure = std::current_exception();
    }
    if (session)
        co_await session->close();
    if (!self)
        co_return;
    if (failure) {
        // Only the router's own words; anything else is a broken connection.
        _fail(messageFor(failure, removeBroken));
        co_return;
    }
    setStep(Step::Result);
    emit toastRequested(QStringLiteral("VPN удалён с роутера ✓"));
}

void RouterController::pay() { detach(_pay()); }

QCoro::Task<> RouterController::_pay()
{
    if (!m_state || !m_state->api())
        co_return;
    QPointer<RouterController> self(this);
    QPointer<AppState> state = m_state;
    Json body = Json::object();
    body["period"] = "1m";
    body["method"] = "sbp";
    QString toast;
    try {
        const Json answer = co_await state->api()->post(QStringLiteral("/router/pay"), std::move(body));
        const Json *url = member(answer, "url");
        const std::optional<QUrl> page = url && url->is_string() ? openableWebUrl(jsonText(*url)) : std::nullopt;
        if (page && state)
            openPageOrCopy(state->services().urlOpener, state->services().clipboard, *page, self.data());
    } catch (...) {
        toast = messageOf(std::current_exception(), QStringLiteral("Нет связи с сервером. Попробуйте ещё раз"));
    }
    if (self && !toast.isEmpty())
        emit toastRequested(toast);
}

void RouterController::openGuide()
{
    if (!m_state || !m_info || !m_info->guideUrl)
        return;
    if (const std::optional<QUrl> guide = openableWebUrl(*m_info->guideUrl))
        openPageOrCopy(m_state->services().urlOpener, m_state->services().clipboard, *guide, this);
}

bool RouterController::keyChanged() const { return m_error == routerKeyMismatch; }

void RouterController::askSupport()
{
    if (m_state)
        // The router's name came from the network: the user sees it before anything is sent.
        m_state->offerSupport(routerKeyMismatch + QStringLiteral(". Роутер: ") + routerName());
    emit closeRequested();
}

void RouterController::subscribe()
{
    if (m_state)
        m_state->openTab(AppState::Tab::Subscription);
    emit closeRequested();
}
