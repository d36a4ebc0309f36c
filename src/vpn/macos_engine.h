#pragma once

#include "app/observable_bool.h"
#include "app/process.h"
#include "vpn/mac_system.h"
#include "vpn/netstat_counters.h"
#include "vpn/vpn_engine.h"

#include <QPointer>
#include <QTimer>
#include <optional>
#include <utility>

class AppPaths;

// Starts and stops the proxy core through the privileged helper (installing or repairing it
// with the administrator password when needed) and judges the tunnel only by whether its
// interface exists; while it does, samples the interface's byte counters.
class MacVpnEngine : public VpnEngine {
    Q_OBJECT
public:
    static constexpr int startPolls = 30;
    static constexpr int stopPolls = 10;
    static constexpr qint64 maxSample = qint64(1) << 40;

    // `visible`: the window's visibility, which slows the sampling down while hidden.
    MacVpnEngine(const AppPaths &paths, MacSystem system, qint64 pid, const ObservableBool &visible);
    ~MacVpnEngine() override;

    QCoro::Task<> start(QString config) override;
    QCoro::Task<> stop() override;
    QCoro::Task<bool> isRunning() override;

    using Counters = NetstatCounters;
    // The one root command line that installs the helper, the core and the sudo rule.
    QString installCommand(const QString &uid) const;
    // The helper's text as installed: the carried script with this system's osascript.
    QString helperScript() const;
    // Single-quotes a word for /bin/sh.
    static QString _q(const QString &text);

    bool watching() const { return !m_watchTimer.isNull(); }

private:
    friend struct MacVpnEngineProbe; // tests reach the private steps through it

    QCoro::Task<std::optional<Counters>> _counters();
    void _watch();
    QString _xray() const;
    QCoro::Task<bool> _installed();
    QCoro::Task<> _install();
    // The password dialog's stop when the helper cannot: signals the helper's recorded core only.
    QString _stopRecordedCore() const;
    QCoro::Task<ProcessResult> _elevate(QString command);
    QCoro::Task<int> _helper(QStringList arguments, std::optional<QString> input = std::nullopt);
    struct WatchState {
        bool first = true;
        bool busy = false;
        int tick = 0;
    };
    bool isArm() const;
    QString expectedCoreSha256() const;
    // The file's SHA-256 in lower-case hex, empty when it cannot be read.
    QCoro::Task<QString> sha256Of(QString path);
    QCoro::Task<> sample(QPointer<QTimer> timer, std::shared_ptr<WatchState> state);
    void cancelWatch();

    const AppPaths &m_paths;
    const ObservableBool &m_visible;
    MacSystem m_system;
    qint64 m_pid;
    QPointer<QTimer> m_watchTimer;
    qint64 m_lastRx = 0;
    qint64 m_lastTx = 0;
};
