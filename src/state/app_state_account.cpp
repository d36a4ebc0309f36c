// The account: the payment watch, signing out and the support conversation.
#include "state/app_state.h"

#include "api/api_error.h"
#include "app/async.h"
#include "app/log.h"
#include "state/messages.h"

namespace {
// A reply's attachment as the conversation keeps it; none when it lacks what its kind needs.
std::optional<QVariantMap> chatItem(const Json &item)
{
    const Json *kind = member(item, "kind");
    if (!kind || !kind->is_string())
        return std::nullopt;
    const QString name = jsonText(*kind);
    const char *field = name == QLatin1String("link") ? "link" : name == QLatin1String("human") ? "url" : nullptr;
    if (!field)
        return QVariantMap{{QStringLiteral("kind"), name}};
    const Json *value = member(item, field);
    if (!value || !value->is_string() || value->get<std::string>().empty())
        return std::nullopt;
    return QVariantMap{{QStringLiteral("kind"), name}, {QString::fromLatin1(field), jsonText(*value)}};
}
} // namespace

struct AppState::PaymentWatch {
    QString id;
    int ticks = 0;
    bool inFlight = false;
    QTimer timer;
};

void AppState::watchPayment(QString paymentId)
{
    auto watch = std::make_shared<PaymentWatch>();
    watch->id = std::move(paymentId);
    watch->timer.setInterval(m_paymentPeriod);
    // The watch polls at the same rate whether the window shows or not.
    QObject::connect(&watch->timer, &QTimer::timeout, this,
                     [this, weak = std::weak_ptr(watch)] {
                         if (const auto watch = weak.lock())
                             detach(pollPayment(watch));
                     });
    stopPaymentWatch(); // a new payment replaces the running watch
    m_paymentWatch = watch;
    watch->timer.start();
    qCInfo(logSession) << "payment watch started";
}

void AppState::stopPaymentWatch()
{
    // A poll still under way may hold the watch a little longer; its timer stops now.
    if (const auto watch = std::exchange(m_paymentWatch, nullptr))
        watch->timer.stop();
}

QCoro::Task<> AppState::pollPayment(std::shared_ptr<PaymentWatch> watch)
{
    if (watch->inFlight)
        co_return; // the tick is not counted
    if (++watch->ticks > paymentPollLimit) {
        qCInfo(logSession) << "payment watch gave up: no payment seen";
        watch->timer.stop();
        if (m_paymentWatch == watch)
            m_paymentWatch.reset();
        co_return;
    }
    watch->inFlight = true;
    try {
        Api::Query query;
        query.insert(QStringLiteral("id"), watch->id);
        const Json answer = co_await m_api->get(QStringLiteral("/pay/status"), std::move(query));
        const Json *paid = member(answer, "paid");
        if (paid && paid->is_boolean() && paid->get<bool>() && m_paymentWatch == watch) {
            qCInfo(logSession) << "payment watch ended: paid";
            stopPaymentWatch();
            co_await refreshMe();
            emit paymentCompleted();
        }
    } catch (const std::exception &) {
        // A failed poll waits for the next tick; a failed reload ends the watch quietly.
        qCDebug(logSession).noquote() << "payment poll failed:" << scrubbedError(std::current_exception());
    }
    watch->inFlight = false;
}

QCoro::Task<> AppState::logout()
{
    if (m_connection.status() != VpnStatus::Off)
        co_await disconnectVpn();
    if (m_api) {
        try {
            co_await m_api->post(QStringLiteral("/auth/logout"));
        } catch (const std::exception &) {
            // Signed out here all the same; the service forgets the session on its own.
            qCDebug(logSession).noquote() << "sign-out not told to the service:" << scrubbedError(std::current_exception());
        }
        co_await _dropToken();
    }
}

void AppState::requestLogout() { detach(logout()); }

QCoro::Task<> AppState::sendSupport(QString text)
{
    text = text.trimmed();
    if (text.isEmpty() || m_support.busy() || !m_api)
        co_return;
    m_support.append({text, true, {}});
    m_support.setBusy(true);
    const quint64 conversation = m_support.conversation();
    ChatMessage reply;
    try {
        Json body = Json::object();
        body["message"] = text.toStdString(); // (a braced literal here trips g++ 12 in a coroutine)
        const Json answer = co_await m_api->post(QStringLiteral("/support/chat"), std::move(body), supportTimeout);
        if (const Json *said = member(answer, "answer"))
            reply.text = jsonText(*said);
        if (const Json *items = member(answer, "items"); items && items->is_array())
            for (const Json &item : *items)
                if (std::optional<QVariantMap> attachment = chatItem(item))
                    reply.items.append(*attachment);
    } catch (...) {
        reply = {userMessage(std::current_exception(), StateText::supportNoConnection), false, {}};
    }
    if (m_support.conversation() != conversation)
        co_return; // the session ended meanwhile: not an answer to the conversation shown now
    m_support.append(std::move(reply));
    m_support.setBusy(false);
}

void AppState::requestSendSupport(const QString &text) { detach(sendSupport(text)); }

QString AppState::takeSupportDraft()
{
    const QString draft = std::exchange(m_supportDraft, std::nullopt).value_or(QString());
    if (!draft.isEmpty())
        emit supportDraftChanged();
    return draft;
}

QCoro::Task<QString> AppState::routerUrl()
{
    if (!m_session.hasProfile() || !m_session.subActive())
        co_await refreshMe();
    const std::optional<QString> link = m_session.personalLink();
    if (!link)
        throw ApiError(0, QStringLiteral("no_sub"), StateText::noSubscription);
    QString url = *link + QStringLiteral("?format=router");
    if (!m_connection.automatic())
        url += QStringLiteral("&country=") + QString::fromLatin1(QUrl::toPercentEncoding(m_connection.serverId()));
    co_return url;
}
