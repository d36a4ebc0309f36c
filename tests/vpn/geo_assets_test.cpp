/*
 * Runs ensureGeoAssets against a local HTTP server that takes its answers from a map keyed by path
 * and records every path requested. The fixture injects the network client, origin, support
 * folder, timeout and a fixed clock, runs the task to completion and returns its result, the geo
 * folder path. Tests place files with chosen modification times to drive the freshness rule, and
 * failure() returns the text of any exception the task throws.
 */
#include "support/loopback_server.h"
#include "support/run_task.h"
#include "vpn/geo_assets.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {
class GeoAssetsTest : public ::testing::Test {
protected:
    // The handler runs on the server's thread, so it reads answers and appends to asked under this
    // mutex.
    std::mutex mutex;
    std::map<std::string, std::pair<int, std::string>> answers{
        {"/geo/geoip-lite.dat", {200, std::string(2048, 'i')}},
        {"/geo/geosite-lite.dat", {200, std::string(4096, 's')}},
    };
    std::vector<std::string> asked;
    int delayMs = 0;
    LoopbackServer server{[this](const httplib::Request &request, httplib::Response &response) {
        if (delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::lock_guard lock(mutex);
        asked.push_back(request.path);
        // operator[] inserts a default entry for a path not in the map, so such a request is
        // answered with status 0 and an empty body.
        const auto &[status, body] = answers[request.path];
        response.status = status;
        response.set_content(body, "application/octet-stream");
    }};
    QNetworkAccessManager client;
    QTemporaryDir support;
    // Taken once; run() gives the task a clock that returns this value, so file ages are measured
    // against a fixed instant.
    QDateTime now = QDateTime::currentDateTimeUtc();

    // Local names differ from the served ones: geoip.dat is filled from /geo/geoip-lite.dat.
    QString geoFile(const char *name) const { return support.filePath(QStringLiteral("geo/")) + name; }
    QString run(std::chrono::milliseconds timeout = std::chrono::milliseconds(40'000))
    {
        GeoSource source;
        source.client = &client;
        source.origin = QUrl(QString::fromStdString(server.origin()));
        source.applicationSupportDir = support.path();
        source.timeout = timeout;
        source.now = [this] { return now; };
        return runTask(ensureGeoAssets(source));
    }
    void place(const char *name, const QByteArray &content, const QDateTime &modified)
    {
        QDir().mkpath(support.filePath(QStringLiteral("geo")));
        QFile file(geoFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.flush();
        // The modification time is what the freshness check reads, so it is set after the content
        // is written.
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QByteArray content(const char *name) const
    {
        QFile file(geoFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::string failure()
    {
        try {
            run();
        } catch (const std::exception &e) {
            return e.what();
        }
        return "no failure";
    }
};
} // namespace

TEST_F(GeoAssetsTest, DownloadsMissingFilesIntoTheGeoFolder)
{
    // A leftover temporary file from an interrupted download is replaced and removed.
    place("geoip.dat.tmp", "half-written by an earlier attempt", now);
    EXPECT_EQ(run(), support.filePath(QStringLiteral("geo")));
    EXPECT_EQ(content("geoip.dat").size(), 2048);
    EXPECT_EQ(content("geosite.dat").size(), 4096);
    EXPECT_FALSE(QFile::exists(geoFile("geoip.dat.tmp")));
}

TEST_F(GeoAssetsTest, FreshnessIsThreeDaysAndTheFutureCountsAsFresh)
{
    // Ages in seconds: exactly three days counts as stale and is downloaded, an hour less is
    // fresh, a day in the future is fresh, and thirty days is stale. Only geoip.dat is aged, so at
    // most one request is expected.
    const struct {
        qint64 ageSeconds;
        bool downloaded;
    } cases[] = {
        {3 * 86400, true}, {3 * 86400 - 3600, false}, {-86400, false}, {30 * 86400, true},
    };
    for (const auto &c : cases) {
        place("geoip.dat", QByteArray(1500, 'o'), now.addSecs(-c.ageSeconds));
        place("geosite.dat", QByteArray(1500, 'o'), now);
        asked.clear();
        run();
        EXPECT_EQ(asked.size(), c.downloaded ? 1u : 0u) << c.ageSeconds;
        EXPECT_EQ(content("geoip.dat").size(), c.downloaded ? 2048 : 1500) << c.ageSeconds;
    }
}

TEST_F(GeoAssetsTest, ShortOrMissingDownloadsFailOnlyWithoutAnOldCopy)
{
    // A 404 on the first file with no copy on disk fails the whole run, and the exception names
    // the file and the status.
    answers["/geo/geoip-lite.dat"] = {404, "missing"};
    EXPECT_EQ(failure(), "geo geoip-lite.dat: 404");
    EXPECT_EQ(asked, std::vector<std::string>{"/geo/geoip-lite.dat"}); // the second is not tried

    // 1024 bytes is accepted and 1023 refused, so the floor is 1024. The short file fails even
    // with status 200, after the first file has already been saved.
    answers["/geo/geoip-lite.dat"] = {200, std::string(1024, 'i')}; // exactly the floor
    answers["/geo/geosite-lite.dat"] = {200, std::string(1023, 's')};
    EXPECT_EQ(failure(), "geo geosite-lite.dat: 200");
    EXPECT_EQ(content("geoip.dat").size(), 1024);

    // An old copy covers a failed download, and only the other file is replaced.
    place("geoip.dat", "old", now.addDays(-10));
    answers["/geo/geoip-lite.dat"] = {404, ""};
    answers["/geo/geosite-lite.dat"] = {200, std::string(4096, 's')};
    run();
    EXPECT_EQ(content("geoip.dat"), "old");
    EXPECT_EQ(content("geosite.dat").size(), 4096);
}

TEST_F(GeoAssetsTest, SlowServiceCountsAsAFailedDownload)
{
    delayMs = 800;
    // The 800 ms delay outlasts the 200 ms timeout; with no old copy the run throws, and nothing
    // is left under the final name.
    EXPECT_THROW(run(std::chrono::milliseconds(200)), std::exception);
    EXPECT_FALSE(QFile::exists(geoFile("geoip.dat")));
}
