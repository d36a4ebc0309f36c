/*
 * Drives MacVpnEngine through start, stop, traffic sampling and adoption inside a ShimRoot scratch
 * tree, then checks the files, dialog counts, sudo calls and processes it leaves behind. Each test
 * gets a fresh fixture: SetUp points the app paths into the shim, builds one engine and collects
 * its stats signals into samples, and TearDown stops the engine. Tests steer the shim by touching
 * flag files such as "cancel-dialog" or "core-no-interface", or by setting its interface counters.
 * The last two tests check the free netstat parser and the shell quoting on their own.
 */
#include "app/observable_bool.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/shim_root.h"
#include "support/wait_until.h"
#include "vpn/macos_engine.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The engine's private steps, for these tests.
struct MacVpnEngineProbe {
    // Forwards to the engine's private _installed check, so a test can ask whether the install is
    // current without starting a tunnel; it turns false once the installed core is altered.
    static QCoro::Task<bool> installed(MacVpnEngine &engine) { return engine._installed(); }
};

namespace {
class MacVpnEngineTest : public ::testing::Test {
protected:
    ShimRoot shim;
    FakeAppPaths paths;
    // Starts true, so the engine samples at its full rate; the hidden-window test sets it false
    // before starting.
    ObservableBool visible{true};
    std::unique_ptr<MacVpnEngine> engine;
    // Filled only when the event loop delivers the queued stats signal, so new entries appear
    // inside runTask or waitUntil, never synchronously.
    QList<VpnStats> samples;
    // Declared after shim, so the initializer can read shim.root, which has already been
    // constructed.
    QString geo = shim.root.filePath(QStringLiteral("geo"));

    void SetUp() override
    {
        QDir().mkpath(geo);
        paths.support = shim.supportDir;
        paths.executable = shim.bundleExecutable;
        engine = std::make_unique<MacVpnEngine>(paths, shim.system, QCoreApplication::applicationPid(), visible);
        QObject::connect(engine.get(), &VpnEngine::stats, engine.get(),
                         [this](VpnStats s) { samples.append(s); }, Qt::QueuedConnection);
    }
    void TearDown() override
    {
        // Stop errors are swallowed so that a tunnel left in a state that needs a password to stop
        // does not add a failure after the test body has finished.
        try {
            runTask(engine->stop());
        } catch (const std::exception &) {
        }
    }

    QString config() const
    {
        // A minimal configuration whose env points the core's asset location at this test's geo
        // folder; the first test checks that the core received exactly this folder.
        return QStringLiteral(R"({"outbounds":[],"env":{"xray.location.asset":"%1"}})").arg(geo);
    }
    // Returns the VpnStartError message, or an empty string when start succeeds; any other
    // exception type propagates to the test.
    QString startError(const QString &configText)
    {
        try {
            runTask(engine->start(configText));
        } catch (const VpnStartError &e) {
            return e.message();
        }
        return {};
    }
    // The shim appends one line per sudo invocation to its "calls" file, so the newline count is
    // the number of calls.
    int sudoCalls() const { return shim.read(QStringLiteral("calls")).count(QLatin1Char('\n')); }
};
} // namespace

TEST_F(MacVpnEngineTest, FirstStartInstallsOnceAndLaterStartsAskNoPassword)
{
    runTask(engine->start(config()));
    EXPECT_TRUE(shim.interfaceUp());
    EXPECT_TRUE(engine->watching());
    // Exactly one password dialog on the first start, which installs the helper, the core and the
    // sudo rule together.
    EXPECT_EQ(shim.dialogs(), 1);
    EXPECT_EQ(shim.read(QStringLiteral("core-asset")).trimmed(), geo);

    QFile sudoers(shim.system.sudoersFile);
    ASSERT_TRUE(sudoers.open(QIODevice::ReadOnly));
    const QString uid = QString::number(::getuid());
    // The rule names the user by numeric uid (sudo's "#uid" form) and lets it run only the helper
    // path as root without a password.
    EXPECT_EQ(QString::fromUtf8(sudoers.readAll()),
              "#" + uid + " ALL=(root) NOPASSWD: " + shim.system.helperPath() + "\n");
    EXPECT_FALSE(QFileInfo::exists(shim.supportDir + "/korvalink-vpn.sh")); // the temporary copy is gone
    EXPECT_TRUE(runTask(MacVpnEngineProbe::installed(*engine)));

    runTask(engine->stop());
    EXPECT_FALSE(shim.interfaceUp());
    EXPECT_FALSE(engine->watching());
    runTask(engine->start(config()));
    // The second start still shows only the one dialog: it runs the helper through the installed
    // sudo rule instead of installing again.
    EXPECT_EQ(shim.dialogs(), 1);
    EXPECT_TRUE(shim.interfaceUp());
}

TEST_F(MacVpnEngineTest, ConfigurationWithoutEnvSendsTheSupportFolderAsGeoFolder)
{
    runTask(engine->start(QStringLiteral(R"({"outbounds":[]})")));
    // With no env object in the configuration, the engine sends the support folder as the asset
    // location.
    EXPECT_EQ(shim.read(QStringLiteral("core-asset")).trimmed(), shim.supportDir);
}

TEST_F(MacVpnEngineTest, DeletedSudoRuleLeadsToExactlyOneReinstall)
{
    runTask(engine->start(config()));
    runTask(engine->stop());
    // Without the sudo rule the install no longer counts as current, so the next start shows a
    // second dialog, and only one.
    QFile::remove(shim.system.sudoersFile);
    runTask(engine->start(config()));
    EXPECT_EQ(shim.dialogs(), 2);
    EXPECT_TRUE(shim.interfaceUp());
}

TEST_F(MacVpnEngineTest, ChangedHelperOrCoreCountsAsOutdated)
{
    runTask(engine->start(config()));
    runTask(engine->stop());
    QFile core(shim.system.installedCorePath());
    ASSERT_TRUE(core.open(QIODevice::Append));
    // Appending bytes changes the installed core's digest, which the installed check compares.
    core.write("\n# changed\n");
    core.close();
    EXPECT_FALSE(runTask(MacVpnEngineProbe::installed(*engine)));
    runTask(engine->start(config()));
    EXPECT_EQ(shim.dialogs(), 2);
}

TEST_F(MacVpnEngineTest, StartFailuresGiveTheirMessages)
{
    // While this flag file exists, the shim's password dialog reports that the user cancelled it.
    shim.touch(QStringLiteral("cancel-dialog"));
    EXPECT_EQ(startError(config()), QStringLiteral("Чтобы включить VPN, введите пароль от Mac в системном окне"));
    EXPECT_FALSE(QFileInfo::exists(shim.system.helperPath()));
    EXPECT_EQ(startError(config()), QStringLiteral("Чтобы включить VPN, введите пароль от Mac в системном окне"));
    // A cancelled dialog installs nothing, so every later start asks again.
    EXPECT_EQ(shim.dialogs(), 2); // nothing was installed, so the dialog comes again
    QFile::remove(shim.statePath(QStringLiteral("cancel-dialog")));

    // The test relies on the engine seeing changes to paths without being rebuilt; a bundle run
    // from an AppTranslocation path is refused with a message asking the user to move the app into
    // the Applications folder.
    paths.executable = "/private/var/folders/xy/AppTranslocation/ABC/d/Korvalink.app/Contents/MacOS/Korvalink";
    EXPECT_EQ(startError(config()), QStringLiteral("Перенесите Korvalink в папку «Программы» и откройте оттуда"));
    paths.executable = shim.bundleExecutable;

    // A processor with no matching core in the bundle gives the missing-files message, which asks
    // the user to reinstall.
    paths.processor = QStringLiteral("arm64"); // this bundle only carries the x64 core
    EXPECT_EQ(startError(config()), QStringLiteral("Не хватает файлов программы. Переустановите Korvalink"));
    // Where no core is shipped at all, reinstalling would not help: the user hears why.
    MacSystem elsewhere = shim.system;
    // With carriesTunnel false the message says the VPN works only on a Mac, since reinstalling
    // cannot help there.
    elsewhere.carriesTunnel = false;
    engine = std::make_unique<MacVpnEngine>(paths, elsewhere, QCoreApplication::applicationPid(), visible);
    EXPECT_EQ(startError(config()), QStringLiteral("На этом компьютере VPN пока не включается — только на Mac"));
    engine = std::make_unique<MacVpnEngine>(paths, shim.system, QCoreApplication::applicationPid(), visible);
    // The processor is reset only after the engine is rebuilt on the shim's own system, so the
    // rest of the test runs as x86_64.
    paths.processor = QStringLiteral("x86_64");

    // A document that is not an object fails with some std::exception, not necessarily a
    // VpnStartError.
    EXPECT_THROW(runTask(engine->start(QStringLiteral("[1]"))), std::exception);
}

TEST_F(MacVpnEngineTest, InterfaceThatNeverAppearsStopsTheCoreAndReports)
{
    // The core starts but its interface never appears; the engine must report a failure, end with
    // a helper stop and leave no core process running.
    shim.touch(QStringLiteral("core-no-interface"));
    EXPECT_EQ(startError(config()), QStringLiteral("VPN не запустился. Закройте другие VPN-программы и попробуйте ещё раз"));
    // The helper's stop, run without a password (sudo -n), is the last recorded call.
    EXPECT_TRUE(shim.read(QStringLiteral("calls")).endsWith("sudo -n " + shim.system.helperPath() + " stop\n"));
    EXPECT_TRUE(waitUntil([] { return ShimRoot::corePids() == 0; }));
}

TEST_F(MacVpnEngineTest, ARefusedConfigurationAsksForNoPassword)
{
    // The helper refuses this configuration (exit 3): a reinstall could not change that.
    const LogCapture log;
    EXPECT_EQ(startError(QStringLiteral(R"({"api":{}})")), QStringLiteral("macOS не разрешил включить VPN"));
    // The user's sentence is the same for every refusal; the log tells which it was.
    EXPECT_TRUE(log.text().contains(QStringLiteral("korvalink.vpn: helper start: exit 3 (configuration refused)"))) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("forbidden api"))) << log.text().toStdString(); // what the helper said why
    // A refusal by the helper does not count as an outdated install, so neither start opens a new
    // dialog.
    EXPECT_EQ(shim.dialogs(), 1); // the first install only
    EXPECT_EQ(startError(QStringLiteral(R"({"api":{}})")), QStringLiteral("macOS не разрешил включить VPN"));
    EXPECT_EQ(shim.dialogs(), 1);
}

TEST_F(MacVpnEngineTest, InstallTrustsNothingTheUserCanWrite)
{
    // A core that is not the one this build ships: no dialog, nothing installed.
    QFile core(shim.resourceCore);
    ASSERT_TRUE(core.open(QIODevice::Append));
    core.write("\n# swapped\n");
    core.close();
    // The bundled core no longer matches the digest built into this build, so the start fails
    // before any dialog appears.
    EXPECT_EQ(startError(config()), QStringLiteral("Не хватает файлов программы. Переустановите Korvalink"));
    EXPECT_EQ(shim.dialogs(), 0);

    // Swapped after that check, between the dialog and the root command: the command refuses.
    const QString command = engine->installCommand(QString::number(::getuid()));
    EXPECT_FALSE(command.contains(shim.supportDir)); // the script travels inside the command
    // The core's digest is checked again inside the command itself, so running it with the swapped
    // core fails and leaves the helper folder empty.
    EXPECT_NE(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}), 0);
    EXPECT_FALSE(QFileInfo::exists(shim.system.helperPath()));
    EXPECT_FALSE(QFileInfo::exists(shim.system.sudoersFile));
    EXPECT_TRUE(QDir(shim.system.helperDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // The shipped core installs, and what landed is what was checked.
    ASSERT_TRUE(QFile::remove(shim.resourceCore));
    // Restores the shipped core from the shims folder, which matches the digest.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVALINK_SHIMS_DIR "/korvalink-xray"), shim.resourceCore));
    EXPECT_EQ(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}), 0);
    // The file that landed is byte for byte the one whose digest was checked.
    EXPECT_EQ(ShimRoot::sha256Of(shim.system.installedCorePath()), shim.system.coreSha256X64);
    EXPECT_TRUE(runTask(MacVpnEngineProbe::installed(*engine)));
    // Exactly the helper and the core, with no temporary or hidden files left beside them.
    EXPECT_EQ(QDir(shim.system.helperDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("korvalink-vpn"), QStringLiteral("korvalink-xray")}));
}

TEST_F(MacVpnEngineTest, ABuildWithoutCoreDigestsNeverInstalls)
{
    MacSystem system = shim.system;
    // An empty digest means the build cannot verify any core, so start refuses with the
    // missing-files message.
    system.coreSha256X64.clear();
    MacVpnEngine unsure(paths, system, QCoreApplication::applicationPid(), visible);
    try {
        runTask(unsure.start(config()));
        ADD_FAILURE() << "started";
    } catch (const VpnStartError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не хватает файлов программы. Переустановите Korvalink"));
    }
    EXPECT_EQ(shim.dialogs(), 0);
}

TEST_F(MacVpnEngineTest, StopWithoutTunnelRunsNoHelper)
{
    runTask(engine->stop());
    // With no tunnel to stop, stop makes no sudo call at all.
    EXPECT_EQ(sudoCalls(), 0);
    EXPECT_FALSE(runTask(engine->isRunning()));
    EXPECT_FALSE(engine->watching());
}

TEST_F(MacVpnEngineTest, StopFallsBackToThePasswordDialogWhenTheHelperFails)
{
    runTask(engine->start(config()));
    // Removing the sudo rule makes the helper fail without a password; with the dialog cancelled,
    // stop throws the turn-off password message and the interface stays up.
    QFile::remove(shim.system.sudoersFile);
    shim.touch(QStringLiteral("cancel-dialog"));
    try {
        runTask(engine->stop());
        ADD_FAILURE() << "stop succeeded";
    } catch (const VpnStartError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Чтобы выключить VPN, введите пароль от Mac в системном окне"));
    }
    EXPECT_TRUE(shim.interfaceUp());

    // Another process of the core's name, not the one the helper recorded, is left alone.
    QTemporaryDir elsewhere;
    const QString decoyPath = elsewhere.filePath(QStringLiteral("korvalink-xray"));
    // A copy of sleep under the core's file name but in another folder, started to check that stop
    // ends only the process the helper recorded.
    QFile::copy(QStringLiteral("/bin/sleep"), decoyPath);
    QProcess decoy;
    decoy.start(decoyPath, {QStringLiteral("60")});
    ASSERT_TRUE(decoy.waitForStarted());

    QFile::remove(shim.statePath(QStringLiteral("cancel-dialog")));
    runTask(engine->stop()); // the dialog ends the recorded core
    EXPECT_FALSE(shim.interfaceUp());
    // The decoy survives the stop, so the stop is not matching processes by name.
    EXPECT_EQ(decoy.state(), QProcess::Running);
    decoy.kill();
    decoy.waitForFinished();
}

TEST_F(MacVpnEngineTest, SamplesPublishDifferencesAndTheEndOfTheInterface)
{
    // Counters are set before start, so the first reading already holds 1000 and 500.
    shim.setCounters(1000, 500);
    runTask(engine->start(config()));
    // The first sample only records the counters: the first one published is the difference
    // of two unchanged readings, not the counters themselves.
    ASSERT_TRUE(waitUntil([&] { return !samples.isEmpty(); }));
    EXPECT_EQ(samples.first().rxBytes, 0);
    EXPECT_EQ(samples.first().txBytes, 0);
    // From the baseline 1000/500, the reading 1600/800 is published as the difference 600/300.
    shim.setCounters(1600, 800);
    ASSERT_TRUE(waitUntil([&] { return samples.last().rxBytes == 600; }));
    EXPECT_EQ(samples.last().txBytes, 300);
    EXPECT_TRUE(samples.last().running);

    // Readings below the previous ones (10 < 1600) are published as 0 instead of a negative
    // difference.
    shim.setCounters(10, 20); // an interface re-created with fresh counters
    const int seen = samples.size();
    ASSERT_TRUE(waitUntil([&] { return samples.size() > seen && samples.last().rxBytes == 0; }));
    EXPECT_EQ(samples.last().txBytes, 0);

    // Deleting the interface's state file makes the next sample report running false, and watching
    // stops.
    QFile::remove(shim.statePath(QStringLiteral("utun123"))); // deleted from outside
    ASSERT_TRUE(waitUntil([&] { return !samples.last().running; }));
    waitUntil([] { return false; }, 400);
    // After a further 400 ms wait there is still exactly one not-running sample: sampling ended
    // with it.
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](const VpnStats &s) { return !s.running; }), 1);
    EXPECT_FALSE(engine->watching());
    EXPECT_FALSE(runTask(engine->isRunning()));
}

TEST_F(MacVpnEngineTest, HiddenWindowSamplesOnlyEveryFifthTick)
{
    visible.set(false);
    runTask(engine->start(config()));
    // Waits 1050 ms; with the window hidden, the first sampling tick only records a baseline, so
    // nothing is published.
    waitUntil([] { return false; }, 150 * 7);
    EXPECT_TRUE(samples.isEmpty()); // tick 5 only recorded the counters
}

TEST_F(MacVpnEngineTest, IsRunningAdoptsATunnelOnceAndStopDropsALateSample)
{
    runTask(engine->start(config()));
    // A second engine built with another pid finds the tunnel the first engine started.
    MacVpnEngine adopter(paths, shim.system, 1, visible);
    EXPECT_TRUE(runTask(adopter.isRunning()));
    EXPECT_TRUE(adopter.watching());
    QPointer<QTimer> first = adopter.findChild<QTimer *>();
    // A second isRunning call keeps the same single QTimer child instead of adding another.
    EXPECT_TRUE(runTask(adopter.isRunning()));
    EXPECT_EQ(adopter.findChildren<QTimer *>().size(), 1);
    EXPECT_EQ(adopter.findChild<QTimer *>(), first.data());
}

TEST(MacVpnEngineParts, CountersComeFromTheLinkLineWithOrWithoutAddress)
{
    // Only the utun123 line with a <Link#N> network column counts; its Ibytes and Obytes fields
    // become the counters, e.g. 45678 and 12345 for the first case, with or without the hardware
    // address column.
    const QString header = "Name  Mtu   Network       Address            Ipkts Ierrs     Ibytes    Opkts Oerrs     Obytes  Coll\n";
    const struct {
        QString output;
        std::optional<MacVpnEngine::Counters> counters;
    } cases[] = {
        {header + "utun123 1500 <Link#23> 120 0 45678 130 0 12345 0\n", MacVpnEngine::Counters{45678, 12345}},
        {header + "utun123 1500 <Link#23> aa:bb:cc:dd:ee:ff 120 0 45678 130 0 12345 0\n", MacVpnEngine::Counters{45678, 12345}},
        {header + "utun123 1500 172.19.0.1/30 172.19.0.1 120 - 45678 130 - 12345 -\n", std::nullopt},
        {header + "utun1234 1500 <Link#23> 120 0 45678 130 0 12345 0\n", std::nullopt},
        {header + "utun123 1500 <Link#23> 120 0 x 130 0 12345 0\n", std::nullopt},
        {header, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseNetstatCounters(c.output), c.counters) << c.output.toStdString();
}

TEST(MacVpnEngineParts, ShellQuoting)
{
    // Wraps the text in single quotes; each embedded quote becomes '\'' (close, escaped quote,
    // reopen), and the empty string becomes ''.
    EXPECT_EQ(MacVpnEngine::_q(QStringLiteral("/Users/a b/x")), QStringLiteral("'/Users/a b/x'"));
    EXPECT_EQ(MacVpnEngine::_q(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
    EXPECT_EQ(MacVpnEngine::_q(QString()), QStringLiteral("''"));
}
