#pragma once

#include "api/api_error.h"
#include "app/json.h"

#include <QCoroTask>
#include <QMap>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// The one gateway to the service's JSON API: same headers on every call, a time limit, and
// one of two outcomes: the answer object, or an ApiError with a sentence for the user.
// Network failures and time-outs pass through as NetworkError and TimeoutError.
class Api {
public:
    using Query = QMap<QString, QString>;
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    static constexpr std::chrono::milliseconds defaultTimeout{25'000};
    static constexpr qint64 maxAnswerBytes = 4 << 20;

    Api(QUrl baseUrl, QString installId);
    ~Api();

    QCoro::Task<Json> get(QString path, std::optional<Query> query = std::nullopt);
    QCoro::Task<Json> post(QString path, std::optional<Json> body = std::nullopt,
                           std::chrono::milliseconds timeout = defaultTimeout);

    const QUrl &baseUrl() const { return m_baseUrl; }
    const QString &installId() const { return m_installId; }
    const std::optional<QString> &token() const { return m_token; }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }
    void setOnUnauthorized(std::function<void()> callback) { m_onUnauthorized = std::move(callback); }
    QNetworkAccessManager &client() { return *m_client; }

    Headers _headers() const;
    Json _handle(int status, const QByteArray &body) const;

private:
    QCoro::Task<Json> send(QByteArray verb, QString path, std::optional<Query> query,
                           QByteArray body, std::chrono::milliseconds timeout);

    QUrl m_baseUrl;
    QString m_installId;
    std::optional<QString> m_token;
    std::function<void()> m_onUnauthorized;
    std::unique_ptr<QNetworkAccessManager> m_client;
};
