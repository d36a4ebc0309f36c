/*
 * Runs the helper script, as MacVpnEngine generates it, through /bin/sh inside a scratch root from
 * ShimRoot, with the core binary copied to its installed path. A start passes the geo folder and a
 * process id to watch as arguments and the configuration on standard input. The script checks
 * both, writes a private per-run config file in its state folder and launches the core, whose
 * effects the tests read through the shim. Exit codes carry the outcome: 0 for started, 2 for bad
 * arguments, 3 for a refused configuration. TearDown runs stop after each test.
 */
#include "app/process.h"
#include "support/run_task.h"
#include "support/shim_root.h"
#include "support/wait_until.h"
#include "vpn/macos_engine.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// The helper as installed: the carried script and the core copy, in the scratch helper folder.
class HelperScriptTest : public ::testing::Test {
protected:
    ShimRoot shim;
    FakeAppPaths paths;
    QString geo = shim.root.filePath(QStringLiteral("geo"));
    // The script keeps its config files and pid record here; that the folder does not exist after
    // a bad call shows nothing was written.
    QString stateFolder = shim.system.helperDir + QStringLiteral("/korvalink");
    // By default the watched pid is the test process itself, which stays alive for the whole test.
    QString programPid = QString::number(QCoreApplication::applicationPid());

    void SetUp() override
    {
        QDir().mkpath(geo);
        QDir().mkpath(shim.system.helperDir);
        const ObservableBool visible(true);
        // The engine is built only for its script text; the other constructor arguments are passed
        // as shown.
        MacVpnEngine engine(paths, shim.system, 1, visible);
        QFile helper(shim.system.helperPath());
        ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
        helper.write(engine.helperScript().toUtf8());
        helper.close();
        // The script gets owner-only permissions, execute included.
        helper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(shim.resourceCore, shim.system.installedCorePath()));
    }
    void TearDown() override { helper({QStringLiteral("stop")}); }

    int helper(QStringList arguments, std::optional<QByteArray> input = std::nullopt)
    {
        ProcessOptions options;
        options.input = std::move(input);
        // Only the exit code is returned; the process output is dropped.
        return runTask(runProcess(QStringLiteral("/bin/sh"), QStringList{shim.system.helperPath()} + arguments, options)).exitCode;
    }
    int start(const QByteArray &config, const QString &pid = {})
    {
        // A null pid means the test process; an empty but non-null string is passed through as it
        // is, which the bad-arguments test relies on.
        return helper({QStringLiteral("start"), geo, pid.isNull() ? programPid : pid}, config);
    }
    QStringList configFiles() const
    {
        // Each accepted start leaves one config file whose name matches this pattern.
        return QDir(stateFolder).entryList({QStringLiteral("xray-*.json")}, QDir::Files);
    }
};
} // namespace

TEST_F(HelperScriptTest, BadArgumentsExitTwoAndWriteNothing)
{
    // Missing or non-folder geo paths and pids that are empty, non-numeric, negative, zero or 1
    // all get exit 2 before the state folder is created.
    const struct {
        QString geoFolder;
        QString pid;
    } cases[] = {
        {shim.root.filePath("missing"), programPid},
        {shim.resourceCore, programPid}, // a file, not a folder
        {geo, QString("")},
        {geo, QStringLiteral("12a")},
        {geo, QStringLiteral("-1")},
        {geo, QStringLiteral("0")},
        {geo, QStringLiteral("1")}, // the watchdog would wait on it for ever
    };
    for (const auto &c : cases) {
        EXPECT_EQ(helper({QStringLiteral("start"), c.geoFolder, c.pid}, QByteArray("{}")), 2) << c.pid.toStdString();
        EXPECT_FALSE(QFileInfo::exists(stateFolder));
    }
    // restart is not accepted as a command and gets the same exit 2.
    EXPECT_EQ(helper({QStringLiteral("restart")}), 2);
}

TEST_F(HelperScriptTest, RefusedConfigurationsExitThreeDeleteTheFileAndLeaveTheRunningCore)
{
    ASSERT_EQ(start(R"({"outbounds":[]})"), 0);
    ASSERT_TRUE(waitUntil([&] { return shim.interfaceUp(); }));
    // The running core's config; after every refused start it must remain the only file.
    const QString runningConfig = configFiles().value(0);

    // Refused: api and metrics sections, listens or fallback destinations on socket paths or
    // abstract names, unix or domain-socket transports, keys that repeat with a different case,
    // non-ASCII or control characters in keys, and anything that is not a JSON object. Case and
    // surrounding spaces are disregarded, so LOG, Listen and " UNIX " count like their lower-case
    // forms.
    const QByteArray refused[] = {
        R"({"api":{"tag":"api"}})",
        R"({"outbounds":[{"settings":{"Api":1}}]})",
        R"({"inbounds":[{"listen":"/var/run/x.sock"}]})",
        R"({"inbounds":[{"LISTEN":"@abstract"}]})",
        R"({"outbounds":[{"streamSettings":{"network":" UNIX "}}]})",
        R"({"transport":"domainsocket"})",
        R"({"a":["ds"]})",
        R"({"inbounds":[{"settings":{"fallbacks":[{"dest":"/var/run/root-only.sock"}]}}]})",
        R"({"inbounds":[{"settings":{"fallbacks":[{"DEST":" @abstract"}]}}]})",
        R"({"metrics":{"tag":"m","listen":"127.0.0.1:11111"}})",
        R"({"a":[{"metrics":{"Listen":"127.0.0.1:1"}}]})",
        "{\"ключ\":1}",
        "{\"a\\tb\":1}",
        R"({"LOG":{"access":"/etc/passwd"}})", // the core reads keys without regard to case
        R"({"log":{},"Log":{"access":"/etc/passwd"}})",
        R"({"outbounds":[{"tag":"a","TAG":"b"}]})",
        R"([{"outbounds":[]}])",
        R"("text")",
        "not json",
    };
    for (const QByteArray &config : refused) {
        EXPECT_EQ(start(config), 3) << config.toStdString();
        EXPECT_EQ(configFiles(), QStringList{runningConfig}) << config.toStdString();
    }
    EXPECT_TRUE(shim.interfaceUp());
    // The refusals never touched the running core: the interface is still up and exactly one core
    // runs.
    EXPECT_EQ(ShimRoot::corePids(), 1);
}

TEST_F(HelperScriptTest, AcceptedConfigurationReachesTheCoreAsAsciiWithTheHelpersLog)
{
    const QByteArray config = R"({"log":{"access":"/var/log/a.log","loglevel":"debug"},)"
                              R"("inbounds":[{"listen":"127.0.0.1","tag":"Ш"}],"note":"Привет ✓"})";
    ASSERT_EQ(start(config), 0);
    ASSERT_TRUE(waitUntil([&] { return shim.interfaceUp(); }));
    EXPECT_EQ(shim.read(QStringLiteral("core-config.json")),
              QStringLiteral(R"({"log":{"access":"none","error":"","loglevel":"warning","dnsLog":false},)"
                             R"("inbounds":[{"listen":"127.0.0.1","tag":"\u0428"}],"note":"\u041f\u0440\u0438\u0432\u0435\u0442 \u2713"})"
                             "\n"));
    // The geo folder argument reaches the core as its asset location.
    EXPECT_EQ(shim.read(QStringLiteral("core-asset")).trimmed(), geo);
    const QStringList files = configFiles();
    ASSERT_EQ(files.size(), 1);
    const auto permissions = QFile::permissions(stateFolder + '/' + files[0]);
    EXPECT_TRUE(permissions & QFile::ReadOwner);
    // The per-run config is readable by its owner and gives no read or write access to group or
    // others.
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // A second start replaces the core: never two.
    ASSERT_EQ(start(R"({})"), 0);
    ASSERT_TRUE(waitUntil([&] { return shim.interfaceUp(); }));
    EXPECT_EQ(ShimRoot::corePids(), 1);
}

TEST_F(HelperScriptTest, WatchdogEndsTheCoreSoonAfterTheProgramIsGone)
{
    QProcess program;
    program.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_EQ(start(R"({})", QString::number(program.processId())), 0);
    ASSERT_TRUE(waitUntil([&] { return shim.interfaceUp(); }));

    program.kill();
    program.waitForFinished();
    QElapsedTimer sinceExit;
    sinceExit.start();
    ASSERT_TRUE(waitUntil([&] { return ShimRoot::corePids() == 0; }, 5000));
    // The watchdog has to notice that the watched process exited within 2.5 s, then remove the
    // config files and bring the interface down.
    EXPECT_LT(sinceExit.elapsed(), 2500);
    EXPECT_TRUE(waitUntil([&] { return configFiles().isEmpty(); }, 2000));
    EXPECT_FALSE(shim.interfaceUp());
}

TEST_F(HelperScriptTest, StopEscalatesToKillForACoreThatIgnoresTerm)
{
    shim.touch(QStringLiteral("core-ignores-term"));
    ASSERT_EQ(start(R"({})"), 0);
    ASSERT_TRUE(waitUntil([&] { return shim.interfaceUp(); }));
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(helper({QStringLiteral("stop")}), 0);
    // The elapsed window brackets the loop that ends with KILL: at least 9 s and under 20 s.
    EXPECT_GE(took.elapsed(), 9000); // about 50 passes of 0.2 s before KILL
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_EQ(ShimRoot::corePids(), 0);
    EXPECT_FALSE(shim.interfaceUp());
}

TEST_F(HelperScriptTest, StopSignalsOnlyTheCoreItStarted)
{
    // Another process carrying the core's name, ignoring TERM: neither signalled nor waited for.
    shim.touch(QStringLiteral("core-ignores-term"));
    // An empty config file for starting the stray core.
    const QString strayConfig = shim.root.filePath(QStringLiteral("stray.json"));
    QFile(strayConfig).open(QIODevice::WriteOnly);
    QProcess stray;
    stray.start(shim.system.installedCorePath(), {QStringLiteral("run"), QStringLiteral("-c"), strayConfig});
    ASSERT_TRUE(stray.waitForStarted());
    ASSERT_TRUE(waitUntil([] { return ShimRoot::corePids() == 1; }));

    QElapsedTimer took;
    took.start();
    EXPECT_EQ(helper({QStringLiteral("stop")}), 0);
    // Stop returning within 3 s shows it did not wait on the stray process.
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_EQ(stray.state(), QProcess::Running);

    // Its own core is ended even so, and a stale record naming another process is ignored.
    QFile::remove(shim.statePath(QStringLiteral("core-ignores-term")));
    ASSERT_EQ(start(R"({})"), 0);
    // Two cores now run: the stray one and the helper's.
    ASSERT_TRUE(waitUntil([] { return ShimRoot::corePids() == 2; }));
    EXPECT_EQ(helper({QStringLiteral("stop")}), 0);
    EXPECT_TRUE(waitUntil([] { return ShimRoot::corePids() == 1; }));
    EXPECT_EQ(stray.state(), QProcess::Running);
    QFile pidFile(stateFolder + QStringLiteral("/xray.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::WriteOnly));
    // A pid record naming a live process that is not a core; stop must leave it alone, and the
    // stray core too.
    pidFile.write(QByteArray::number(QCoreApplication::applicationPid())); // not a core: left alone
    pidFile.close();
    EXPECT_EQ(helper({QStringLiteral("stop")}), 0);
    EXPECT_EQ(stray.state(), QProcess::Running);
    stray.kill();
    stray.waitForFinished();
}
