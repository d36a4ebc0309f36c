#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <chrono>

class QNetworkAccessManager;

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QString contentType;
};

// One HTTP exchange within a time limit, body included: TimeoutError when the limit passes
// first (the request is aborted), NetworkError when no answer arrives; any status is an answer.
QCoro::Task<HttpAnswer> httpRequest(QNetworkAccessManager &client, QNetworkRequest request,
                                    std::chrono::milliseconds limit, QByteArray verb = "GET",
                                    QByteArray body = {});
