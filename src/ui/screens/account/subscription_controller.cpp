/*
 * Turns the session's profile and the catalogue's config into the subscription tab's values:
 * status, tone and share of the period left, the tariff rows, the payment summary and the payment
 * request. Only the tariff list and the choices are kept; each getter reads the documents anew
 * through profileDocument, config and sub, so a change needs only refresh or changeAll to publish.
 * setState binds refresh to profile and config changes, while selectTariff and setDeviceCount
 * rebuild the rows through changeAll. pay posts the choice, opens the returned page and hands the
 * payment id to AppState to watch.
 */
#include "ui/screens/account/subscription_controller.h"

#include "app/palette.h"

#include "ui/screens/account/messages.h"
#include "api/api.h"
#include "api/service_url.h"
#include "app/async.h"
#include "platform/desktop_services.h"
#include "state/app_state.h"
#include "state/documents.h"
#include "state/pricing.h"
#include "ui/state_binding.h"

#include <QRegularExpression>
#include <QTimer>

namespace {
using namespace AccountText;
// How long copied stays true after copyLink.
constexpr std::chrono::milliseconds copiedFor{2500};

// A missing member reads as an empty string, so callers may pass member() results unchecked.
QString text(const Json *value) { return value ? jsonText(*value) : QString(); }
} // namespace

SubscriptionController::SubscriptionController(QObject *parent) : QObject(parent) {}

void SubscriptionController::setState(AppState *state)
{
    // Both documents feed the values here, so a change of either reruns refresh.
    const bool changed = rebindState(m_state, m_watching, state, [this](AppState &s) {
        return QList{connect(&s.session(), &SessionState::profileChanged, this, &SubscriptionController::refresh),
                     connect(&s.catalogue(), &Catalogue::configChanged, this, &SubscriptionController::refresh)};
    });
    // Rebinding to the same state emits nothing and does not recompute.
    if (!changed)
        return;
    emit stateChanged();
    refresh();
}

// Every change of the documents or the choices: the tariffs, the default choice and the
// device count within its bounds, then one notification.
void SubscriptionController::refresh()
{
    m_tariffs = tariffList();
    // The first tariff becomes the default only while nothing is chosen; a chosen code that
    // vanished from the config stays, chosen() then finds nothing, and hasChosen is false.
    if (m_selectedTariff.isEmpty() && !m_tariffs.isEmpty())
        m_selectedTariff = text(member(m_tariffs.first(), "code"));
    // New config can move the bounds, so the current count is clamped again; with no config
    // DeviceRules::from receives null.
    m_deviceCount = DeviceRules::from(config()).clamp(m_deviceCount);
    changeAll();
}

void SubscriptionController::changeAll()
{
    QList<QVariantMap> rows;
    for (const Json &tariff : m_tariffs) {
        const QString code = text(member(tariff, "code"));
        const Json *perMonth = member(tariff, "per_month");
        // The per-month text appears only when it differs from the tariff's own price field:
        // per_month 300 with price 900 shows 300 per month, per_month 300 with price 300 shows
        // nothing. The comparison uses the raw price field, not priceOf.
        const bool showPerMonth = perMonth && perMonth->is_number()
            && integerPart(perMonth, 0) != integerPart(member(tariff, "price"), 0);
        rows.append(QVariantMap{
            {QStringLiteral("key"), code},
            {QStringLiteral("name"), text(member(tariff, "name"))},
            {QStringLiteral("price"), moneyText(priceOf(tariff))},
            {QStringLiteral("perMonth"), showPerMonth ? moneyText(integerPart(perMonth, 0)) + AccountText::perMonth : QString()},
            {QStringLiteral("selected"), code == m_selectedTariff},
        });
    }
    m_tariffRows.setRows(rows);
    m_notifier.publish();
}

const Json *SubscriptionController::profileDocument() const
{
    if (!m_state)
        return nullptr;
    const std::optional<Profile> &profile = m_state->session().profile();
    return profile ? &profile->document : nullptr;
}

const Json *SubscriptionController::config() const
{
    if (!m_state)
        return nullptr;
    const std::optional<Json> &config = m_state->catalogue().config();
    return config ? &*config : nullptr;
}

Json SubscriptionController::sub() const
{
    const Json *profile = profileDocument();
    const Json *subscription = profile ? member(*profile, "subscription") : nullptr;
    // A missing or non-object subscription reads as an empty object, so lookups on the result
    // simply find nothing.
    return subscription && subscription->is_object() ? *subscription : Json::object();
}

QList<Json> SubscriptionController::tariffList() const
{
    QList<Json> list;
    const Json *configuration = config();
    const Json *tariffs = configuration ? member(*configuration, "tariffs") : nullptr;
    // Entries that are not objects are dropped; a missing or non-array list gives no tariffs.
    if (tariffs && tariffs->is_array())
        for (const Json &tariff : *tariffs)
            if (tariff.is_object())
                list.append(tariff);
    return list;
}

// The pointer points into m_tariffs and is valid only until refresh replaces the list, so callers
// use it at once.
const Json *SubscriptionController::chosen() const
{
    for (const Json &tariff : m_tariffs)
        if (text(member(tariff, "code")) == m_selectedTariff)
            return &tariff;
    return nullptr;
}

bool SubscriptionController::active() const { return m_state && m_state->session().subActive(); }

// A negative day count from the session reads as 0.
int SubscriptionController::daysLeft() const { return m_state ? std::max(0, m_state->session().daysLeft()) : 0; }

QString SubscriptionController::tariffName() const { return text(member(sub(), "tariff")); }

QColor SubscriptionController::tone() const
{
    // Red when inactive; otherwise renewalSoon on the days left chooses amber over green.
    if (!active())
        return QColor(Palette::red);
    return renewalSoon(daysLeft()) ? QColor(Palette::amber) : QColor(Palette::green);
}

double SubscriptionController::shareLeft() const
{
    if (!active())
        return 0;
    const qint64 period = periodDays(sub(), profileDocument(), config());
    // Example: 12 days left of a 30-day period gives 0.4; more days than the period still gives 1.
    return std::clamp(double(daysLeft()) / double(period), 0.0, 1.0);
}

QString SubscriptionController::link() const
{
    return m_state ? m_state->session().personalLink().value_or(QString()) : QString();
}

void SubscriptionController::selectTariff(const QString &code)
{
    // Any code is accepted, even one not in the list; then no tariff is chosen and the summary
    // getters return empty text.
    if (code == m_selectedTariff)
        return;
    m_selectedTariff = code;
    changeAll();
}

void SubscriptionController::setDeviceCount(double count)
{
    // The value is clamped before the comparison, so a request outside the bounds that clamps to
    // the current count changes nothing.
    const double clamped = DeviceRules::from(config()).clamp(count);
    if (clamped == m_deviceCount)
        return;
    m_deviceCount = clamped;
    changeAll();
}

int SubscriptionController::deviceBase() const
{
    return int(roundedCount(DeviceRules::from(config()).base));
}

int SubscriptionController::deviceUpper() const
{
    return int(roundedCount(DeviceRules::from(config()).upper));
}

QString SubscriptionController::deviceHint() const
{
    const Json *tariff = chosen();
    const Json *devicePrice = tariff ? member(*tariff, "device_price") : nullptr;
    // The chosen tariff's device_price wins; without it the config's month price is used.
    const QString each = devicePrice ? jsonText(*devicePrice)
                                     : jsonText(DeviceRules::from(config()).monthPrice);
    return AccountText::deviceHint(deviceBase(), each);
}

qint64 SubscriptionController::priceOf(const Json &tariff) const
{
    const Json *profile = profileDocument();
    const Json *firstMonth = profile ? member(*profile, "first_month_price") : nullptr;
    const Json *discount = profile ? member(*profile, "discount") : nullptr;
    // The discount percent is 0 when absent; a first-month price passes only when it is a number,
    // otherwise payTotal gets nullopt.
    return payTotal(deviceBase(), roundedCount(m_deviceCount), integerPart(discount ? member(*discount, "percent") : nullptr, 0),
                    firstMonth && firstMonth->is_number() ? std::optional(integerPart(firstMonth, 0)) : std::nullopt,
                    deviceUpper(), tariff);
}

qint64 SubscriptionController::extraDevices() const
{
    // Devices beyond the base, held to 0..99: count 5 with base 2 gives 3, count 1 gives 0.
    return std::clamp<qint64>(roundedCount(m_deviceCount) - deviceBase(), 0, 99);
}

qint64 SubscriptionController::totalDays() const
{
    const Json *tariff = chosen();
    // Days of the chosen tariff, 30 when absent or when none is chosen, plus the days still left
    // on an active subscription: a 90-day tariff with 12 days left gives 102.
    return (tariff ? integerPart(member(*tariff, "days"), 30) : 30) + (active() ? daysLeft() : 0);
}

QString SubscriptionController::payPrice() const
{
    const Json *tariff = chosen();
    return tariff ? moneyText(priceOf(*tariff)) : QString();
}

QString SubscriptionController::payDays() const
{
    return enoughFor(totalDays(), dayWord(totalDays()));
}

QString SubscriptionController::extraLine() const
{
    const Json *tariff = chosen();
    const qint64 extra = extraDevices();
    // No line without a tariff or without extra devices; the cost multiplies by the tariff's
    // device_price, 0 when absent, with no fallback to the config as in deviceHint.
    if (!tariff || extra < 1)
        return {};
    return AccountText::extraDevices(extra, moneyText(extra * integerPart(member(*tariff, "device_price"), 0)));
}

QString SubscriptionController::payDescription() const
{
    const Json *tariff = chosen();
    if (!tariff)
        return {};
    return AccountText::payDescription(priceOf(*tariff), totalDays());
}

QString SubscriptionController::sbpLabel() const
{
    const Json *tariff = chosen();
    // Without a chosen tariff the label carries no price.
    return tariff ? paySbp(moneyText(priceOf(*tariff))) : paySbpPlain;
}

bool SubscriptionController::renewalDue() const { return !active() || renewalSoon(daysLeft()); }

bool SubscriptionController::cryptoEnabled() const
{
    const Json *configuration = config();
    const Json *crypto = configuration ? member(*configuration, "crypto_enabled") : nullptr;
    // Only a JSON boolean true enables it; a string or a number reads as false.
    return crypto && crypto->is_boolean() && crypto->get<bool>();
}

// The coroutine runs detached; its result reaches the view through busy and toastRequested.
void SubscriptionController::pay(const QString &method) { detach(_pay(method)); }

QCoro::Task<> SubscriptionController::_pay(QString method)
{
    if (!m_state || !m_state->api())
        co_return;
    // The controller and the state may both be destroyed while a request is awaited, so these
    // guards are checked after each await.
    QPointer<SubscriptionController> self(this);
    QPointer<AppState> state = m_state;
    const BusyScope busy(*this, [this](bool on) { setBusy(on); });
    Json body = Json::object();
    // The body takes the choice as it stands now; changes made during the request do not reach it.
    body["tariff"] = m_selectedTariff.toStdString();
    body["devices"] = roundedCount(m_deviceCount);
    body["method"] = method.toStdString();
    QString failure;
    try {
        const Json answer = co_await state->api()->post(QStringLiteral("/pay"), std::move(body));
        const Json *url = member(answer, "url");
        const std::optional<QUrl> page = url && url->is_string() ? openableWebUrl(jsonText(*url)) : std::nullopt;
        const Json *id = member(answer, "payment_id");
        // An answer without a page that openableWebUrl accepts, or without a payment id, fails
        // here; this runtime_error lands in the std::exception handler and shows noConnection.
        if (!page || !id)
            throw std::runtime_error("the payment answer has no page or id");
        const QString paymentId = jsonText(*id);
        // The state may be gone after the await.
        if (!state)
            co_return;
        // Opened or not, the watch starts: a page that did not open goes to the clipboard, and
        // the user who pays through it still hears of the payment.
        if (!co_await state->services().urlOpener.open(*page) && state) {
            state->services().clipboard.setText(page->toString());
            failure = pageNotOpenedText;
        }
        if (state)
            state->watchPayment(paymentId);
    } catch (const ApiError &e) {
        failure = e.message();
    } catch (const std::exception &) {
        failure = noConnection;
    }
    // A failure is shown only while the controller still exists; otherwise it is dropped.
    if (!self)
        co_return;
    if (!failure.isEmpty())
        emit toastRequested(failure);
}

void SubscriptionController::setBusy(bool busy)
{
    // The signal fires only on a real change.
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void SubscriptionController::copyLink()
{
    const QString full = link();
    // Nothing is copied without a link or a state.
    if (full.isEmpty() || !m_state)
        return;
    m_state->services().clipboard.setText(full);
    // A count rather than a flag: copied stays true while it is above zero.
    ++m_copies;
    emit copiedChanged();
    // The first timer to end clears the badge.
    QTimer::singleShot(copiedFor, this, [this] {
        // Later timers find the count already zero and emit nothing; the timer has this as its
        // context, so it is dropped with the controller.
        if (m_copies == 0)
            return;
        m_copies = 0;
        emit copiedChanged();
    });
}
