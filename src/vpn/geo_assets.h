#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <chrono>
#include <stdexcept>

class QNetworkAccessManager;

// A geo download answered with a status other than 200, or too short: "geo <name>: <status>".
class GeoDownloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GeoSource {
    QNetworkAccessManager *client = nullptr;
    QUrl origin;                  // the service's web host; files live under /geo/
    QString applicationSupportDir;
    std::chrono::milliseconds timeout{40'000};
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

// Keeps fresh copies of the core's two geo data files in <application support>/geo and
// returns that folder. A file older than three days is downloaded again; a failed download
// keeps the old copy, and fails the call only when there is none.
QCoro::Task<QString> ensureGeoAssets(GeoSource source);
