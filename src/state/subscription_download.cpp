#include "state/subscription_download.h"

#include "api/api_error.h"
#include "app/http.h"
#include "state/messages.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {
constexpr qint64 maxSubscriptionBytes = 8 << 20;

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
    const HttpAnswer answer = co_await httpRequest(client, request, {timeout, maxSubscriptionBytes});
    if (answer.status != 200)
        throw ApiError(answer.status, QStringLiteral("config"),
                       StateText::subscriptionNotLoaded);
    co_return decodeBody(answer.body, answer.contentType);
}
