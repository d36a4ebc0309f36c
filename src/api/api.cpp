/*
 * Sends each request of the Api class through httpRequest and turns the answer into either a JSON
 * object or an ApiError. get and post fill in the verb, body and time limit and hand over to send,
 * which builds the URL, adds the headers from _headers and logs only verb, path, status and
 * elapsed time. _handle reads the body as a strict UTF-8 JSON object: one with "ok" true is
 * returned, anything else becomes an ApiError with the status, the "error" code and a message.
 */
#include "api/api.h"

#include "app/errors.h"
#include "app/http.h"
#include "app/log.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QStringDecoder>
#include <QUrlQuery>

namespace {
const QString badResponseMessage = QStringLiteral("Что-то пошло не так. Попробуйте ещё раз");
const QString defaultFailureMessage = QStringLiteral("Что-то пошло не так, попробуйте ещё раз");

// Returns nothing for a body that is not valid UTF-8, not JSON, too deep, or JSON but not an
// object (an array, a bare number), so _handle treats all of these as one bad response.
std::optional<Json> parseObject(const QByteArray &body)
{
    QStringDecoder strictUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = strictUtf8(body);
    if (strictUtf8.hasError())
        return std::nullopt;
    std::optional<Json> value = parseJsonOrNone(text.toStdString());
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

// A missing key and a JSON null both give the fallback; any other value goes through jsonText, so
// a number 5 yields "5".
QString textOr(const Json &object, const char *key, const QString &fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    return jsonText(*it);
}
} // namespace

Api::Api(QUrl baseUrl, QString installId)
    : m_baseUrl(std::move(baseUrl)), m_installId(std::move(installId)),
      m_client(std::make_unique<QNetworkAccessManager>())
{
}

Api::~Api() = default;

QCoro::Task<Json> Api::get(QString path, std::optional<Query> query)
{
    return send("GET", std::move(path), std::move(query), {}, defaultTimeout);
}

QCoro::Task<Json> Api::post(QString path, std::optional<Json> body, std::chrono::milliseconds timeout)
{
    // With no body the text "{}" is posted, never an empty body.
    const QByteArray text = QByteArray::fromStdString(body ? body->dump() : std::string("{}"));
    return send("POST", std::move(path), std::nullopt, text, timeout);
}

Api::Headers Api::_headers() const
{
    Headers headers{
        {"Accept", "application/json"},
        {"Content-Type", "application/json"},
        {"X-Install-Id", m_installId.toUtf8()},
    };
    if (m_token)
        headers.append({"Authorization", "Bearer " + m_token->toUtf8()});
    return headers;
}

QCoro::Task<Json> Api::send(QByteArray verb, QString path, std::optional<Query> query,
                            QByteArray body, std::chrono::milliseconds timeout)
{
    QUrl url(m_baseUrl.toString() + path);
    if (query) {
        QUrlQuery q;
        // Keys and values are percent-encoded first, so a value "a&b" travels as "a%26b" and
        // cannot split into two items.
        for (auto it = query->cbegin(); it != query->cend(); ++it)
            q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
                           QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
        url.setQuery(q);
    }
    QNetworkRequest request(url);
    // The session token goes to the service's own origin only, never along a redirect away.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto &[name, value] : _headers())
        request.setRawHeader(name, value);

    // The path alone: query values and bodies may carry codes and keys.
    QElapsedTimer took;
    took.start();
    try {
        const HttpAnswer answer = co_await httpRequest(*m_client, request, {timeout, maxAnswerBytes}, verb, body);
        qCInfo(logApi).noquote() << verb << path << answer.status << took.elapsed() << "ms";
        // An ApiError thrown by _handle is still inside the try, so the next catch logs it as
        // refused with its code.
        co_return _handle(answer.status, answer.body);
    } catch (const ApiError &e) {
        qCInfo(logApi).noquote() << verb << path << "refused:" << e.code;
        throw;
    } catch (const ShutdownError &) {
        throw;
    } catch (...) {
        // Network and time-out failures are logged with the elapsed time and scrubbed text, then
        // rethrown unchanged.
        qCInfo(logApi).noquote() << verb << path << "failed after" << took.elapsed() << "ms:" << scrubbedError(std::current_exception());
        throw;
    }
}

Json Api::_handle(int status, const QByteArray &body) const
{
    const std::optional<Json> answer = parseObject(body);
    if (!answer)
        throw ApiError(status, QStringLiteral("bad_response"), badResponseMessage);
    const auto ok = answer->find("ok");
    // Only a boolean true counts as success; "ok": 1 or "ok": "true" fall through to the failure
    // path.
    if (ok != answer->end() && ok->is_boolean() && ok->get<bool>())
        return *answer;
    // The callback fires only while a token is being sent, so a 401 before sign-in does not
    // trigger it.
    if (status == 401 && m_token && m_onUnauthorized)
        m_onUnauthorized();
    // A blank message is no sentence to show: the default one stands in.
    const QString message = textOr(*answer, "message", defaultFailureMessage);
    throw ApiError(status, textOr(*answer, "error", QStringLiteral("error")),
                   message.trimmed().isEmpty() ? defaultFailureMessage : message);
}
