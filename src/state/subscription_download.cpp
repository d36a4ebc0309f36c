#include "state/subscription_download.h"

#include "api/api_error.h"
#include "app/async.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {
// The answer's declared character set; JSON's own UTF-8 when it declares none we know.
QString decodeBody(const QByteArray &body, const QString &contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(contentType);
    QStringDecoder decoder(match.hasMatch() ? match.captured(1).toLatin1().constData() : "UTF-8");
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder(body);
}
} // namespace

QCoro::Task<QString> downloadSubscription(QNetworkAccessManager &client, QString personalLink, QString hwid,
                                          std::chrono::milliseconds timeout)
{
    // Appended as it is, even to a link that already has a query.
    QNetworkRequest request(QUrl(personalLink + QStringLiteral("?format=xray")));
    request.setRawHeader("x-hwid", hwid.toUtf8());
    std::unique_ptr<QNetworkReply> reply(client.get(request));
    Deadline deadline(timeout, [r = reply.get()] { r->abort(); });
    co_await reply.get();
    deadline.throwIfExpired();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw NetworkError(reply->errorString());
    if (status.toInt() != 200)
        throw ApiError(status.toInt(), QStringLiteral("config"),
                       QStringLiteral("Не удалось получить настройки VPN, попробуйте ещё раз"));
    co_return decodeBody(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString());
}
