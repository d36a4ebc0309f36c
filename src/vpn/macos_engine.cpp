#include "vpn/macos_engine.h"

#include "app/async.h"
#include "app/json.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString interfaceName = QStringLiteral("utun123");
const QString deniedMessage = QStringLiteral("macOS не разрешил включить VPN");
const QString startCancelledMessage = QStringLiteral("Чтобы включить VPN, введите пароль от Mac в системном окне");
const QString stopCancelledMessage = QStringLiteral("Чтобы выключить VPN, введите пароль от Mac в системном окне");
const QStringList stopArguments{QStringLiteral("stop")};

QStringList netstatArguments()
{
    return {QStringLiteral("-ibn"), QStringLiteral("-I"), interfaceName};
}
const QString passwordPrompt = QStringLiteral("Korvalink спрашивает пароль один раз, чтобы дальше включать VPN без него");

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

qint64 clampSample(qint64 difference)
{
    return std::clamp<qint64>(difference, 0, MacVpnEngine::maxSample);
}
} // namespace

MacVpnEngine::MacVpnEngine(const AppPaths &paths, MacSystem system, qint64 pid)
    : m_paths(paths), m_system(std::move(system)), m_pid(pid)
{
}

MacVpnEngine::~MacVpnEngine() { cancelWatch(); }

QString MacVpnEngine::_xray() const
{
    QDir contents = QFileInfo(m_paths.executablePath()).dir();
    contents.cdUp();
    const bool arm = m_paths.processorKind().contains(QLatin1String("arm64"));
    return contents.absolutePath() + QStringLiteral("/Resources/xray-") + (arm ? "arm64" : "x64");
}

QString MacVpnEngine::helperScript() const
{
    QString text = readText(QStringLiteral(":/vpn/korvalink-vpn.sh"));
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
        throw VpnStartError(QStringLiteral("Перенесите Korvalink в папку «Программы» и откройте оттуда"));
    if (!QFileInfo::exists(_xray()))
        throw VpnStartError(QStringLiteral("Не хватает файлов программы. Переустановите Korvalink"));
    const QString supportDir = m_paths.applicationSupportDir();

    const Json parsed = parseJson(config.toStdString());
    if (!parsed.is_object())
        throw Json::type_error::create(302, "the configuration is not an object", &parsed);
    QString geoFolder = supportDir;
    if (const auto env = parsed.find("env"); env != parsed.end() && env->is_object())
        if (const auto asset = env->find("xray.location.asset"); asset != env->end())
            geoFolder = jsonText(*asset);
    QStringList arguments;
    arguments << QStringLiteral("start") << geoFolder << QString::number(m_pid);

    if (!co_await _installed())
        co_await _install(supportDir);
    if (co_await _helper(arguments, config) != 0) {
        // The rule may have been removed by hand, or an old helper refused: repair once.
        co_await _install(supportDir);
        if (co_await _helper(arguments, config) != 0)
            throw VpnStartError(deniedMessage);
    }
    for (int poll = 0; poll < startPolls; ++poll) {
        co_await sleepFor(m_system.pollWait);
        if (co_await _counters()) {
            _watch();
            co_return;
        }
    }
    co_await _helper(stopArguments);
    throw VpnStartError(QStringLiteral("VPN не запустился. Закройте другие VPN-программы и попробуйте ещё раз"));
}

QCoro::Task<> MacVpnEngine::stop()
{
    cancelWatch();
    if (!co_await _counters())
        co_return;
    if (co_await _helper(stopArguments) != 0) {
        // Fall back to the password dialog. Only a cancelled dialog ends the stop here; any
        // other failure is judged by the checks below.
        ProcessResult killed;
        try {
            killed = co_await _elevate(QStringLiteral("pkill -x korvalink-xray; pkill -f '/xray-[a-z0-9]* run -c '"));
        } catch (const ProcessError &) {
        }
        if (killed.exitCode != 0 && killed.err.contains(QLatin1String("-128")))
            throw VpnStartError(stopCancelledMessage);
    }
    for (int poll = 0; poll < stopPolls; ++poll) {
        co_await sleepFor(m_system.pollWait);
        if (!co_await _counters())
            co_return;
    }
    throw VpnStartError(QStringLiteral("Не удалось выключить VPN. Перезагрузите Mac"));
}

QCoro::Task<bool> MacVpnEngine::isRunning()
{
    const bool up = (co_await _counters()).has_value();
    if (up && !m_watchTimer)
        _watch();
    co_return up;
}

std::optional<MacVpnEngine::Counters> MacVpnEngine::_parseCounters(const QString &netstatOutput)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    for (const QString &line : netstatOutput.split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(whitespace, Qt::SkipEmptyParts);
        const qsizetype n = fields.size();
        if (n < 10 || fields[0] != interfaceName || !fields[2].startsWith(QLatin1String("<Link")))
            continue;
        bool inputOk = false;
        bool outputOk = false;
        const qint64 input = fields[n - 5].toLongLong(&inputOk);
        const qint64 output = fields[n - 2].toLongLong(&outputOk);
        if (inputOk && outputOk)
            return Counters{input, output};
    }
    return std::nullopt;
}

QCoro::Task<std::optional<MacVpnEngine::Counters>> MacVpnEngine::_counters()
{
    const ProcessResult result =
        co_await runProcess(m_system.netstat, netstatArguments());
    co_return _parseCounters(result.out);
}

void MacVpnEngine::cancelWatch()
{
    delete m_watchTimer.data();
    m_watchTimer = nullptr;
}

void MacVpnEngine::_watch()
{
    cancelWatch();
    auto state = std::make_shared<WatchState>();
    auto *timer = new QTimer(this);
    timer->setInterval(m_system.watchPeriod);
    connect(timer, &QTimer::timeout, this, [this, timer, state] { detach(sample(timer, state)); });
    m_watchTimer = timer;
    timer->start();
}

QCoro::Task<> MacVpnEngine::sample(QPointer<QTimer> timer, std::shared_ptr<WatchState> state)
{
    if (state->busy)
        co_return;
    if (skipHiddenTick(++state->tick))
        co_return;
    state->busy = true;
    QPointer<MacVpnEngine> self(this);
    std::optional<Counters> counters;
    try {
        counters = co_await _counters();
    } catch (...) {
        state->busy = false;
        throw; // recorded by the error log; the timer keeps running
    }
    state->busy = false;
    if (!self || timer.isNull() || timer != m_watchTimer)
        co_return; // a stop or a new watch came in between
    if (!counters) {
        cancelWatch();
        emit stats(VpnStats{0, 0, false});
        co_return;
    }
    const auto [input, output] = *counters;
    if (!state->first)
        emit stats(VpnStats{clampSample(input - m_lastRx), clampSample(output - m_lastTx), true});
    state->first = false;
    m_lastRx = input;
    m_lastTx = output;
}

QCoro::Task<bool> MacVpnEngine::_installed()
{
    try {
        if (readText(m_system.helperPath()) != helperScript())
            co_return false;
        const ProcessResult same =
            co_await runProcess(m_system.cmp, QStringList() << QLatin1String("-s") << _xray() << m_system.installedCorePath());
        co_return same.exitCode == 0;
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<> MacVpnEngine::_install(QString folder)
{
    const QString scriptPath = folder + QStringLiteral("/korvalink-vpn.sh");
    {
        QFile script(scriptPath);
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate) || script.write(helperScript().toUtf8()) < 0)
            throw std::runtime_error("cannot write " + scriptPath.toStdString());
    }
    const QString uid = (co_await runProcess(m_system.id, QStringList(QLatin1String("-u")))).out.trimmed();
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(uid).hasMatch())
        throw VpnStartError(deniedMessage);

    const ProcessResult result = co_await _elevate(installCommand(uid, scriptPath));
    QFile::remove(scriptPath);
    if (result.exitCode != 0)
        throw VpnStartError(result.err.contains(QLatin1String("-128")) ? startCancelledMessage : deniedMessage);
}

QString MacVpnEngine::installCommand(const QString &uid, const QString &scriptPath) const
{
    const QString helper = m_system.helperPath();
    const QString core = m_system.installedCorePath();
    const QString group = m_system.adminGroup;
    const QStringList parts{
        QStringLiteral("set -e"),
        QStringLiteral("mkdir -p ") + m_system.helperDir,
        QStringLiteral("install -o root -g %1 -m 755 %2 %3").arg(group, _q(scriptPath), helper),
        QStringLiteral("install -o root -g %1 -m 755 %2 %3").arg(group, _q(_xray()), core),
        QStringLiteral("xattr -d com.apple.quarantine %1 2>/dev/null || true").arg(core),
        QStringLiteral("T=$(mktemp)"),
        QStringLiteral("echo '#%1 ALL=(root) NOPASSWD: %2' > $T").arg(uid, helper),
        QStringLiteral("%1 -cf $T > /dev/null").arg(m_system.visudo),
        QStringLiteral("install -o root -g %1 -m 440 $T %2").arg(group, m_system.sudoersFile),
        QStringLiteral("rm -f $T"),
    };
    return parts.join(QStringLiteral("; "));
}

QCoro::Task<ProcessResult> MacVpnEngine::_elevate(QString command)
{
    const QString script = QStringLiteral("do shell script ") + toQString(Json(command.toStdString()).dump())
        + QStringLiteral(" with prompt \"") + passwordPrompt + QStringLiteral("\" with administrator privileges");
    co_return co_await runProcess(m_system.osascript, QStringList() << QLatin1String("-e") << script);
}

QCoro::Task<int> MacVpnEngine::_helper(QStringList arguments, std::optional<QString> input)
{
    ProcessOptions options;
    options.captureOutput = false;
    if (input)
        options.input = input->toUtf8();
    const ProcessResult result =
        co_await runProcess(m_system.sudo, QStringList() << QLatin1String("-n") << m_system.helperPath() << arguments, options);
    co_return result.exitCode;
}
