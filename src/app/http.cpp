#include "app/http.h"

#include "app/async.h"
#include "app/errors.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
// Reads the body as it arrives and stops the exchange once it is longer than allowed, so a
// huge answer is never held whole. A child of the reply: it lives as long as the reply does.
class BodyReader : public QObject {
public:
    BodyReader(QNetworkReply &reply, qint64 maxBytes) : QObject(&reply), m_reply(reply), m_maxBytes(maxBytes)
    {
        connect(&reply, &QNetworkReply::readyRead, this, &BodyReader::take);
    }
    bool tooLong() const { return m_tooLong; }
    QByteArray finish()
    {
        take();
        return m_body;
    }

private:
    void take()
    {
        if (m_tooLong)
            return;
        m_body += m_reply.read(m_maxBytes + 1 - m_body.size());
        if (m_body.size() > m_maxBytes) {
            m_tooLong = true; // before the abort: it finishes the reply right here
            m_body.clear();
            m_reply.abort();
        }
    }

    QNetworkReply &m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    bool m_tooLong = false;
};

const char *const closingProperty = "korvalinkClosing";

bool refusedRedirect(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
}
} // namespace

QCoro::Task<HttpAnswer> httpRequest(QNetworkAccessManager &client, QNetworkRequest request, HttpLimits limits,
                                    QByteArray verb, QByteArray body)
{
    DeleteLater<QNetworkReply> reply(verb == "POST" ? client.post(request, body) : client.get(request));
    auto *reader = new BodyReader(*reply, limits.bytes);
    const Deadline deadline(*reply, limits.time, [r = reply.get()] { r->abort(); });
    co_await reply.get();
    if (client.property(closingProperty).toBool())
        throw ShutdownError();
    deadline.throwIfExpired();
    if (reader->tooLong())
        throw NetworkError(QStringLiteral("the answer is longer than %1 bytes").arg(limits.bytes));
    if (refusedRedirect(reply->error()))
        throw NetworkError(reply->errorString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw NetworkError(reply->errorString());
    co_return HttpAnswer{status.toInt(), reader->finish(), reply->header(QNetworkRequest::ContentTypeHeader).toString()};
}

int endExchanges(QNetworkAccessManager &client)
{
    client.setProperty(closingProperty, true);
    int ended = 0;
    for (QNetworkReply *reply : client.findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly)) {
        if (reply->isFinished())
            continue;
        reply->abort(); // finishes it here and resumes its waiting code
        ++ended;
    }
    return ended;
}
