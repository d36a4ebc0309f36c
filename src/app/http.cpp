#include "app/http.h"

#include "app/async.h"
#include "app/errors.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

QCoro::Task<HttpAnswer> httpRequest(QNetworkAccessManager &client, QNetworkRequest request,
                                    std::chrono::milliseconds limit, QByteArray verb, QByteArray body)
{
    std::unique_ptr<QNetworkReply> reply(verb == "POST" ? client.post(request, body) : client.get(request));
    Deadline deadline(limit, [r = reply.get()] { r->abort(); });
    co_await reply.get();
    deadline.throwIfExpired();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw NetworkError(reply->errorString());
    co_return HttpAnswer{status.toInt(), reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString()};
}
