/*
 * Starts and stops the VPN core on macOS through a root helper script, run with sudo -n, and tells
 * whether it runs from netstat's counters for its interface. Before starting, it installs or
 * repairs the helper and the core through an administrator password dialog from osascript. That
 * happens when their text or digest differs from what this program carries. After the helper
 * starts the core, the counters are polled until the interface appears. A timer then samples them
 * and emits traffic deltas, until a stop or until the interface vanishes.
 */
#include "vpn/macos_engine.h"

#include "app/async.h"
#include "app/error_log.h"
#include "app/json.h"
#include "app/log.h"
#include "platform/app_paths.h"
#include "vpn/messages.h"
#include "vpn/netstat_counters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString interfaceName = QStringLiteral("utun123");
const QStringList stopArguments{QStringLiteral("stop")};

// The helper's own refusals: bad arguments (2), a refused configuration (3), an old core that
// would not end (4). Anything else non-zero comes from sudo.
bool helperRefused(int exitCode) { return exitCode >= 2 && exitCode <= 4; }

// The same codes in words, for the log: the user reads one sentence for all three.
const char *helperVerdict(int exitCode)
{
    switch (exitCode) {
    case 0: return "done";
    case 2: return "bad arguments";
    case 3: return "configuration refused";
    case 4: return "the old core would not end";
    default: return "sudo failed";
    }
}

QStringList netstatArguments()
{
    // -ibn gives per-interface byte counts as plain numbers, and -I limits the output to the one
    // interface.
    return {QStringLiteral("-ibn"), QStringLiteral("-I"), interfaceName};
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

qint64 clampSample(qint64 difference)
{
    // A counter that goes back (1500 to 200 gives −1300) becomes 0, and a jump is capped at
    // maxSample.
    return std::clamp<qint64>(difference, 0, MacVpnEngine::maxSample);
}
} // namespace

MacVpnEngine::MacVpnEngine(const AppPaths &paths, MacSystem system, qint64 pid, const ObservableBool &visible)
    : m_paths(paths), m_visible(visible), m_system(std::move(system)), m_pid(pid)
{
}

MacVpnEngine::~MacVpnEngine() { cancelWatch(); }

QString MacVpnEngine::_xray() const
{
    QDir contents = QFileInfo(m_paths.executablePath()).dir();
    contents.cdUp();
    // From Contents/MacOS/<binary> this leads to Contents/Resources, choosing the arm64 or x64
    // core by processor.
    return contents.absolutePath() + QStringLiteral("/Resources/xray-") + (isArm() ? "arm64" : "x64");
}

bool MacVpnEngine::isArm() const { return m_paths.processorKind().contains(QLatin1String("arm64")); }

QString MacVpnEngine::helperScript() const
{
    QString text = readText(QStringLiteral(":/vpn/korvalink-vpn.sh"));
    // The placeholder is filled before any use, and `_installed` compares the installed helper
    // with this filled text.
    return text.replace(QStringLiteral("@OSASCRIPT@"), m_system.osascript);
}

QString MacVpnEngine::_q(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QCoro::Task<> MacVpnEngine::start(QString config)
{
    try {
        co_await stop();
    } catch (const std::exception &) {
    }
    if (m_paths.executablePath().contains(QLatin1String("AppTranslocation")))
        throw VpnStartError(VpnText::moveToApplications);
    if (!QFileInfo::exists(_xray()))
        throw VpnStartError(m_system.carriesTunnel ? VpnText::missingFiles : VpnText::onlyOnMac);
    const QString supportDir = m_paths.applicationSupportDir();
    const Json parsed = parseJson(config.toStdString());
    if (!parsed.is_object())
        throw Json::type_error::create(302, "the configuration is not an object", &parsed);
    QString geoFolder = supportDir;
    // An asset location in the config's env object replaces the support folder as the geo folder
    // handed to the helper.
    if (const auto env = parsed.find("env"); env != parsed.end() && env->is_object())
        if (const auto asset = env->find("xray.location.asset"); asset != env->end())
            geoFolder = jsonText(*asset);
    QStringList arguments;
    // The helper gets the verb, the geo folder and this process's id; the config itself goes on
    // its standard input.
    arguments << QStringLiteral("start") << geoFolder << QString::number(m_pid);

    // Installing happens only when the helper or core differs from what this build carries, so the
    // password dialog appears only then.
    if (!co_await _installed())
        co_await _install();
    const int started = co_await _helper(arguments, config);
    if (helperRefused(started))
        throw VpnStartError(VpnText::denied); // a reinstall cannot change the helper's verdict
    if (started != 0) {
        // sudo itself failed: the rule may have been removed by hand. Repair once.
        co_await _install();
        if (co_await _helper(arguments, config) != 0)
            throw VpnStartError(VpnText::denied);
    }
    // Up to startPolls checks, pollWait apart; the core counts as started once its interface
    // reports counters.
    for (int poll = 0; poll < startPolls; ++poll) {
        co_await sleepFor(m_system.pollWait);
        if (co_await _counters()) {
            qCInfo(logVpn) << "core started: its interface counts traffic";
            _watch();
            co_return;
        }
    }
    qCInfo(logVpn) << "core started but its interface never appeared";
    co_await _helper(stopArguments);
    throw VpnStartError(VpnText::didNotStart);
}

QCoro::Task<> MacVpnEngine::stop()
{
    cancelWatch();
    // No counters means no interface, so there is nothing to stop.
    if (!co_await _counters())
        co_return;
    if (co_await _helper(stopArguments) != 0) {
        // Fall back to the password dialog. Only a cancelled dialog ends the stop here; any
        // other failure is judged by the checks below.
        ProcessResult killed;
        try {
            killed = co_await _elevate(_stopRecordedCore());
        } catch (const ProcessError &) {
            qCInfo(logVpn).noquote() << "the fallback stop did not run:" << scrubbedError(std::current_exception());
        }
        // The cancel is recognised by -128 in the dialog's error output.
        if (killed.exitCode != 0 && killed.err.contains(QLatin1String("-128")))
            throw VpnStartError(VpnText::stopCancelled);
    }
    // The stop succeeds only once the interface is gone, whichever path sent the signal.
    for (int poll = 0; poll < stopPolls; ++poll) {
        co_await sleepFor(m_system.pollWait);
        if (!co_await _counters()) {
            qCInfo(logVpn) << "core stopped";
            co_return;
        }
    }
    qCInfo(logVpn) << "core still running after the stop";
    throw VpnStartError(VpnText::didNotStop);
}

QCoro::Task<bool> MacVpnEngine::isRunning()
{
    const bool up = (co_await _counters()).has_value();
    if (up && !m_watchTimer)
        _watch();
    co_return up;
}

QCoro::Task<std::optional<MacVpnEngine::Counters>> MacVpnEngine::_counters()
{
    const ProcessResult result =
        co_await runProcess(m_system.netstat, netstatArguments());
    // nullopt means the interface, and so the core, is not up; the exit code is not looked at.
    co_return parseNetstatCounters(result.out);
}

void MacVpnEngine::cancelWatch()
{
    delete m_watchTimer.data();
    m_watchTimer = nullptr;
}

void MacVpnEngine::_watch()
{
    cancelWatch();
    // Each watch gets its own state, shared only by that timer's samples, so a new watch starts
    // with a fresh baseline.
    auto state = std::make_shared<WatchState>();
    auto *timer = new QTimer(this);
    timer->setInterval(m_system.watchPeriod);
    // Samples run detached; the timer and state are captured so a sample can tell afterwards
    // whether its watch is still current.
    connect(timer, &QTimer::timeout, this, [this, timer, state] { detach(sample(timer, state)); });
    m_watchTimer = timer;
    timer->start();
}

QCoro::Task<> MacVpnEngine::sample(QPointer<QTimer> timer, std::shared_ptr<WatchState> state)
{
    // A tick that comes while the previous sample still waits on netstat is dropped, not stacked.
    if (state->busy)
        co_return;
    if (skipHiddenTick(++state->tick, m_visible.value()))
        co_return;
    state->busy = true;
    QPointer<MacVpnEngine> self(this);
    std::optional<Counters> counters;
    try {
        counters = co_await _counters();
    } catch (...) {
        // busy must be cleared on failure too, or every later tick would return early.
        state->busy = false;
        throw; // recorded by the error log; the timer keeps running
    }
    state->busy = false;
    if (!self || timer.isNull() || timer != m_watchTimer)
        co_return; // a stop or a new watch came in between
    if (!counters) {
        // The interface vanished: the watch ends, and one last report says the tunnel is down.
        cancelWatch();
        emit stats(VpnStats{0, 0, false});
        co_return;
    }
    const auto [input, output] = *counters;
    // The first sample only sets the baseline; after it, each report is the bytes since the
    // previous tick, so 5000 then 8000 gives 3000.
    if (!state->first)
        emit stats(VpnStats{clampSample(input - m_lastRx), clampSample(output - m_lastTx), true});
    state->first = false;
    m_lastRx = input;
    m_lastTx = output;
}

QString builtInCoreSha256(bool arm64)
{
    return arm64 ? QStringLiteral(KORVALINK_CORE_SHA256_ARM64) : QStringLiteral(KORVALINK_CORE_SHA256_X64);
}

QString MacVpnEngine::expectedCoreSha256() const
{
    return isArm() ? m_system.coreSha256Arm64 : m_system.coreSha256X64;
}

QCoro::Task<QString> MacVpnEngine::sha256Of(QString path)
{
    const ProcessResult result =
        co_await runProcess(m_system.shasum, QStringList() << QStringLiteral("-a") << QStringLiteral("256") << path);
    // shasum prints the hex digest first, so the first 64 characters are the digest. A failed run
    // gives an empty string, which never matches, because empty expected digests are refused
    // first.
    co_return result.exitCode == 0 ? result.out.left(64) : QString();
}

QCoro::Task<bool> MacVpnEngine::_installed()
{
    try {
        if (readText(m_system.helperPath()) != helperScript())
            co_return false;
        const QString expected = expectedCoreSha256();
        co_return !expected.isEmpty() && co_await sha256Of(m_system.installedCorePath()) == expected;
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<> MacVpnEngine::_install()
{
    // A bundle whose core is not the one this build ships is damaged (or tampered with): no
    // password dialog for it.
    const QString expected = expectedCoreSha256();
    if (expected.isEmpty() || co_await sha256Of(_xray()) != expected) {
        qCInfo(logVpn) << "the bundle's core is missing or not the one this build ships";
        throw VpnStartError(VpnText::missingFiles);
    }
    // The numeric user id names the user in the sudoers rule; anything other than digits ends the
    // install before the command is built.
    const QString uid = (co_await runProcess(m_system.id, QStringList(QLatin1String("-u")))).out.trimmed();
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(uid).hasMatch())
        throw VpnStartError(VpnText::denied);

    const ProcessResult result = co_await _elevate(installCommand(uid));
    qCInfo(logVpn) << "helper installation: exit" << result.exitCode;
    if (result.exitCode != 0)
        throw VpnStartError(result.err.contains(QLatin1String("-128")) ? VpnText::startCancelled : VpnText::denied);
}

QString MacVpnEngine::installCommand(const QString &uid) const
{
    // Nothing the user can write is trusted as root: the script travels inside this command,
    // the core is copied into a folder only root can write, and both are checked against the
    // digests this program carries before and after they are installed.
    const QByteArray script = helperScript().toUtf8();
    // The digest of the exact script bytes embedded below, checked in the temporary copy and again
    // after installation.
    const QString scriptSha = QString::fromLatin1(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex());
    const QString coreSha = expectedCoreSha256();
    const QString helper = _q(m_system.helperPath());
    const QString core = _q(m_system.installedCorePath());
    const QString group = m_system.adminGroup;
    // Reading from standard input keeps the file name out of shasum's output; the first 64
    // characters are compared.
    const auto check = [this](const QString &file, const QString &sha) {
        return QStringLiteral("[ \"$(%1 -a 256 < %2 | cut -c1-64)\" = %3 ]").arg(m_system.shasum, file, sha);
    };
    // set -e ends the joined command at the first failing step, and the trap removes the temporary
    // folder on any exit. The sudoers rule names the user by number after #, and lets that user
    // run only the helper, as root and without a password. visudo -cf checks the rule's syntax
    // before it is installed at mode 440.
    const QStringList parts{
        QStringLiteral("set -e"),
        QStringLiteral("mkdir -p ") + _q(m_system.helperDir),
        QStringLiteral("W=$(mktemp -d %1/.korvalink-install.XXXXXX)").arg(_q(m_system.helperDir)),
        QStringLiteral("trap 'rm -rf \"$W\"' EXIT"),
        QStringLiteral("printf %s '%1' | base64 --decode > \"$W/vpn\"").arg(QString::fromLatin1(script.toBase64())),
        QStringLiteral("cp %1 \"$W/xray\"").arg(_q(_xray())),
        check(QStringLiteral("\"$W/vpn\""), scriptSha),
        check(QStringLiteral("\"$W/xray\""), coreSha),
        QStringLiteral("install -o root -g %1 -m 755 \"$W/vpn\" %2").arg(group, helper),
        QStringLiteral("install -o root -g %1 -m 755 \"$W/xray\" %2").arg(group, core),
        QStringLiteral("xattr -d com.apple.quarantine %1 2>/dev/null || true").arg(core),
        check(helper, scriptSha),
        check(core, coreSha),
        QStringLiteral("echo '#%1 ALL=(root) NOPASSWD: %2' > \"$W/sudoers\"").arg(uid, m_system.helperPath()),
        QStringLiteral("%1 -cf \"$W/sudoers\" > /dev/null").arg(m_system.visudo),
        QStringLiteral("install -o root -g %1 -m 440 \"$W/sudoers\" %2").arg(group, _q(m_system.sudoersFile)),
    };
    return parts.join(QStringLiteral("; "));
}

QString MacVpnEngine::_stopRecordedCore() const
{
    // Only the core the helper recorded, and only while that number is still a core: any
    // other process of that name or shape, whoever's it is, is left alone.
    const QString isCore = QStringLiteral("[ \"$(ps -p \"$X\" -o comm= 2>/dev/null | sed 's#.*/##')\" = korvalink-xray ]");
    // An empty or non-numeric pid file ends the script with success. The core gets TERM, then two
    // seconds, then KILL only if that number is still the core.
    return QStringLiteral("X=$(cat ") + _q(m_system.helperDir + QStringLiteral("/korvalink/xray.pid"))
        + QStringLiteral(" 2>/dev/null); case \"$X\" in '' | *[!0-9]*) exit 0 ;; esac; ") + isCore
        + QStringLiteral(" || exit 0; kill -TERM \"$X\"; sleep 2; ") + isCore + QStringLiteral(" && kill -KILL \"$X\"; exit 0");
}

QCoro::Task<ProcessResult> MacVpnEngine::_elevate(QString command)
{
    // The command is escaped by JSON string rules into a double-quoted literal for do shell
    // script.
    const QString script = QStringLiteral("do shell script ") + toQString(Json(command.toStdString()).dump())
        + QStringLiteral(" with prompt \"") + VpnText::passwordPrompt + QStringLiteral("\" with administrator privileges");
    ProcessOptions options;
    options.timeLimit = m_system.dialogTimeLimit;
    co_return co_await runProcess(m_system.osascript, QStringList() << QLatin1String("-e") << script, options);
}

QCoro::Task<int> MacVpnEngine::_helper(QStringList arguments, std::optional<QString> input)
{
    ProcessOptions options;
    options.timeLimit = m_system.helperTimeLimit;
    if (input)
        options.input = input->toUtf8();
    // The helper's streams are read: the core and its watcher write elsewhere, so nothing it
    // leaves running holds them open.
    const ProcessResult result =
        co_await runProcess(m_system.sudo, QStringList() << QLatin1String("-n") << m_system.helperPath() << arguments, options);
    // The verb alone: the other arguments are paths.
    qCInfo(logVpn).nospace().noquote() << "helper " << arguments.value(0) << ": exit " << result.exitCode << " ("
                             << helperVerdict(result.exitCode) << ")";
    if (const QString said = result.err.trimmed(); !said.isEmpty())
        qCInfo(logVpn).noquote() << "helper said:" << ErrorLog::clean(said.right(400));
    co_return result.exitCode;
}
