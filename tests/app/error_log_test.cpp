#include "app/async.h"
#include "app/error_log.h"
#include "support/scratch_preferences.h"
#include "support/wait_until.h"

#include <QDateTime>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
struct Installed {
    ScratchPreferences prefs;
    Installed() { ErrorLog::install(prefs.store); }
};

QCoro::Task<> failLater()
{
    co_await sleepFor(std::chrono::milliseconds(10));
    throw std::runtime_error("fetch https://svc/sub/secret?format=xray failed");
}
} // namespace

TEST(ErrorLog, CleanTakesOutLinksAndCutsLongTexts)
{
    const QString long300(300, QLatin1Char('x'));
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"GET https://svc.example/sub/abc?x=1 failed", "GET <ссылка> failed"},
        {"vless://uuid@host:443?sec=r#NL and http://a/b", "<ссылка> and <ссылка>"},
        {"token abc123 outside a link", "token abc123 outside a link"},
        {"HTTPS://SVC/sub/x hy2://k@h tuic://u:p@h:1 socks://user:pass@host", "<ссылка> <ссылка> <ссылка> <ссылка>"},
        {"a wss://h/p?k=1 b", "a <ссылка> b"},
        {"Authorization: Bearer eyJ.abc и bearer\u00a0xyz", "Authorization: Bearer <токен> и bearer <токен>"},
        {long300, long300},
        {long300 + "y", long300 + "…"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorLog::clean(c.in), c.out) << c.in.toStdString();
}

TEST(ErrorLog, KeepsTheLastTenStampedLinesAcrossInstances)
{
    Installed log;
    for (int i = 1; i <= 11; ++i)
        ErrorLog::add(QStringLiteral("error %1").arg(i));
    const QStringList lines = ErrorLog::recent();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.first().endsWith(" error 2"));
    EXPECT_TRUE(lines.last().endsWith(" error 11"));
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d "));
    EXPECT_TRUE(stamp.match(lines.last()).hasMatch()) << lines.last().toStdString();
    const QDateTime when = QDateTime::fromString(lines.last().left(19), Qt::ISODate);
    when.toUTC();
    EXPECT_LE(qAbs(QDateTime(when.date(), when.time(), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc())), 5);

    // Lines that went out with a message leave; a line recorded meanwhile stays.
    ErrorLog::remove(lines.mid(0, 9));
    EXPECT_EQ(ErrorLog::recent(), QStringList{lines.last()});

    ErrorLog::clear();
    EXPECT_TRUE(ErrorLog::recent().isEmpty());
}

TEST(ErrorLog, WithReportAppendsTheHeadingAndLines)
{
    EXPECT_EQ(ErrorLog::withReport(QStringLiteral("Помогите"), {}), QStringLiteral("Помогите"));
    EXPECT_EQ(ErrorLog::withReport(QStringLiteral("Помогите"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("Помогите\n\nОтчёт об ошибках программы (2):\na\nb"));
}

TEST(ErrorLog, UncaughtFailureOfADetachedTaskIsRecordedAndTheProgramGoesOn)
{
    Installed log;
    detach(failLater());
    ASSERT_TRUE(waitUntil([] { return !ErrorLog::recent().isEmpty(); }));
    EXPECT_TRUE(ErrorLog::recent().last().endsWith(" fetch <ссылка> failed"));
}

TEST(ErrorLog, RecordsWhatTheQmlEngineReports)
{
    Installed log;
    QQmlEngine engine;
    ErrorLog::watch(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem { Component.onCompleted: undefinedThing.go() }", QUrl("qrc:/broken.qml"));
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(waitUntil([] { return !ErrorLog::recent().isEmpty(); }));
    EXPECT_TRUE(ErrorLog::recent().last().contains("undefinedThing")) << ErrorLog::recent().last().toStdString();
}
