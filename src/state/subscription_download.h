#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>

class QNetworkAccessManager;

// Downloads the subscription document behind a personal link ("?format=xray"). Not an API
// call: the only extra header is "x-hwid", and the answer is no envelope. A status other
// than 200 is an ApiError with code "config"; network failures and the time limit pass through.
QCoro::Task<QString> downloadSubscription(QNetworkAccessManager &client, QString personalLink, QString hwid,
                                          std::chrono::milliseconds timeout = std::chrono::milliseconds(20'000));
