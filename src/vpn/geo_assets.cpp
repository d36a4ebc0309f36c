/*
 * Refreshes each geo data file in turn. A file modified within three days is kept. Any other is
 * fetched from the origin's /geo/ path under its remote name and swapped in whole under its local
 * name. A failed download is held and rethrown only when no earlier copy exists, so a stale file
 * is preferred to none.
 */
#include "vpn/geo_assets.h"

#include "app/http.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr qint64 freshForMicroseconds = 259'200'000'000; // three days
constexpr qint64 minimumSize = 1024;
// Passed to httpRequest with the timeout as the cap on one download, 64 MiB.
constexpr qint64 maximumSize = 64 << 20;

struct GeoFile {
    const char *remote;
    const char *local;
};
constexpr GeoFile geoFiles[] = {{"geoip-lite.dat", "geoip.dat"}, {"geosite-lite.dat", "geosite.dat"}};

bool isFresh(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const qint64 ageMs = info.lastModified().msecsTo(now);
    // Two days is 172,800,000 ms, and times 1000 that is below the limit, so the file is fresh. A
    // modification time in the future gives a negative age, which also counts as fresh.
    return ageMs * 1000 < freshForMicroseconds;
}

// Written whole and flushed to disk beside the target, then renamed over it in one step, so
// the core never sees a half-written file.
void replaceFile(const QString &path, const QByteArray &data)
{
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::system_error(errno, std::generic_category(), "geo: cannot write " + temporary.toStdString());
    // fsync puts the bytes on disk before the rename shows them under the real name.
    const bool written = file.write(data) == data.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written)
        throw std::system_error(errno, std::generic_category(), "geo: cannot write " + temporary.toStdString());
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        throw std::system_error(errno, std::generic_category(), "geo: cannot replace " + path.toStdString());
}

QCoro::Task<> download(const GeoSource &source, GeoFile geo, QString path)
{
    QUrl url = source.origin;
    url.setPath(QStringLiteral("/geo/") + QLatin1String(geo.remote));
    const HttpAnswer answer = co_await httpRequest(*source.client, QNetworkRequest(url), {source.timeout, maximumSize});
    // A body under minimumSize counts as failed even with status 200.
    if (answer.status != 200 || answer.body.size() < minimumSize)
        throw GeoDownloadError("geo " + std::string(geo.remote) + ": " + std::to_string(answer.status));
    replaceFile(path, answer.body);
}
} // namespace

QCoro::Task<QString> ensureGeoAssets(GeoSource source)
{
    const QString folder = source.applicationSupportDir + QStringLiteral("/geo");
    QDir().mkpath(folder);
    for (const GeoFile &geo : geoFiles) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(geo.local);
        if (isFresh(path, source.now()))
            continue;
        std::exception_ptr failure;
        try {
            co_await download(source, geo, path);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && !QFileInfo::exists(path))
            std::rethrow_exception(failure); // no older copy to fall back on
    }
    co_return folder;
}
