/*
 * Builds a scratch folder tree laid out like the Mac paths MacSystem touches and points a
 * MacSystem at it. The shim tools from KORVALINK_SHIMS_DIR stand in for osascript, sudo, netstat
 * and visudo. The shims share files in the shim-state folder, and that path and the sudoers path
 * reach them through environment variables. The helpers read and write those files to steer and
 * inspect them, and the destructor kills leftover cores.
 */
#pragma once

#include "support/fake_app_paths.h"
#include "vpn/mac_system.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// A scratch root standing in for the Mac: the helper folder, the sudoers file, an app bundle
// whose resources hold the core stand-in, and the state the stand-in tools share.
struct ShimRoot {
    QTemporaryDir root;
    QString state = root.filePath(QStringLiteral("shim-state"));
    QString supportDir = root.filePath(QStringLiteral("support"));
    QString bundleExecutable = root.filePath(QStringLiteral("Korvalink.app/Contents/MacOS/Korvalink"));
    QString resourceCore = root.filePath(QStringLiteral("Korvalink.app/Contents/Resources/xray-x64"));
    MacSystem system;

    ShimRoot()
    {
        const QString shims = QStringLiteral(KORVALINK_SHIMS_DIR);
        QDir().mkpath(state);
        QDir().mkpath(supportDir);
        QDir().mkpath(QFileInfo(bundleExecutable).path());
        QDir().mkpath(QFileInfo(resourceCore).path());
        QDir().mkpath(root.filePath(QStringLiteral("etc/sudoers.d")));
        // The shim core is copied into the bundle resources and its SHA-256 is recorded below, so
        // the checksum MacSystem holds matches the installed file.
        QFile::copy(shims + QStringLiteral("/korvalink-xray"), resourceCore);
        system.helperDir = root.filePath(QStringLiteral("Library/PrivilegedHelperTools"));
        system.sudoersFile = root.filePath(QStringLiteral("etc/sudoers.d/korvalink"));
        system.adminGroup = QStringLiteral("root");
        system.carriesTunnel = true; // the stand-ins play a Mac
        system.osascript = shims + QStringLiteral("/osascript");
        system.sudo = shims + QStringLiteral("/sudo");
        system.netstat = shims + QStringLiteral("/netstat");
        system.visudo = shims + QStringLiteral("/visudo");
        system.coreSha256X64 = sha256Of(resourceCore);
        // Short poll and watch periods keep the tests quick.
        system.pollWait = std::chrono::milliseconds(50);
        system.watchPeriod = std::chrono::milliseconds(150);
        qputenv("KL_SHIM_STATE", state.toUtf8());
        qputenv("KL_SHIM_SUDOERS", system.sudoersFile.toUtf8());
    }
    // Kills every running process named exactly korvalink-xray, including cores a failed test left
    // behind.
    ~ShimRoot() { QProcess::execute(QStringLiteral("pkill"), {QStringLiteral("-9"), QStringLiteral("-x"), QStringLiteral("korvalink-xray")}); }

    static QString sha256Of(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    QString statePath(const QString &name) const { return state + QLatin1Char('/') + name; }
    void touch(const QString &name) const
    {
        QFile file(statePath(name));
        file.open(QIODevice::WriteOnly);
    }
    QString read(const QString &name) const
    {
        QFile file(statePath(name));
        // A missing or unreadable state file reads as an empty string.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Counts the newline-terminated lines of the dialogs file.
    int dialogs() const { return read(QStringLiteral("dialogs")).count(QLatin1Char('\n')); }
    void setCounters(qint64 input, qint64 output) const
    {
        // Writes the counters as "input output" on one line.
        QFile file(statePath(QStringLiteral("utun123.counters")));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::number(input) + ' ' + QByteArray::number(output) + '\n');
    }
    bool interfaceUp() const
    {
        // The interface counts as up only when netstat succeeds for utun123, its state file is
        // non-empty and a core runs.
        return QProcess::execute(system.netstat, {"-ibn", "-I", "utun123"}) == 0
            && !read(QStringLiteral("utun123")).isEmpty() && corePids() > 0;
    }
    // Running cores; an ended one that nobody has reaped yet does not count.
    static int corePids()
    {
        QProcess ps;
        ps.start(QStringLiteral("ps"), {QStringLiteral("-C"), QStringLiteral("korvalink-xray"), QStringLiteral("-o"), QStringLiteral("stat=")});
        ps.waitForFinished();
        int running = 0;
        // ps prints one state per matching process, and a leading Z marks a zombie.
        for (const QString &state : QString::fromUtf8(ps.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            running += !state.trimmed().startsWith(QLatin1Char('Z'));
        return running;
    }
};
