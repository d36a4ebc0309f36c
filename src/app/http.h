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

struct HttpLimits {
    std::chrono::milliseconds time;
    qint64 bytes; // the most of the body that is read; a longer answer is a NetworkError
};

// One HTTP exchange within its limits, body included: TimeoutError when the time limit passes
// first (the request is aborted), NetworkError when no answer arrives, the answer is too long
// or a redirect was refused by the request's policy; any status is an answer.
QCoro::Task<HttpAnswer> httpRequest(QNetworkAccessManager &client, QNetworkRequest request, HttpLimits limits,
                                    QByteArray verb = "GET", QByteArray body = {});

// Ends every exchange of `client` still in flight, for its owner's destructor: the waiting
// code resumes now with ShutdownError, while what it touches still exists. Left waiting, it
// would never resume and its frames would never be freed. Returns how many were ended.
int endExchanges(QNetworkAccessManager &client);
