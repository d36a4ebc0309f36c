#pragma once

#include "support/ssh_server.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

// A simulated OpenWrt router (tests/router/sim) behind a real Dropbear server: BusyBox as its
// userland, stand-ins for its package manager, firewall and proxy core. Whatever it leaves
// running in the background (its proxy core, a trial's undo) goes with it: every process whose
// root is the router's.
class SimulatedRouter {
public:
    SimulatedRouter()
    {
        QProcess::execute(QStringLiteral(KORVALINK_TESTS_DIR "/router/sim/make-router"), {root, login});
        server = std::make_unique<SshServer>(QStringLiteral("dropbear"), QStringLiteral("ed25519"), login);
    }
    ~SimulatedRouter()
    {
        server.reset();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                 QStringLiteral("for p in /proc/[0-9]*; do [ \"$(readlink \"$p/root\")\" = \"$1\" ] "
                                                                "&& kill -9 \"${p#/proc/}\"; done; true"),
                                                 QStringLiteral("sh"), QFileInfo(root).canonicalFilePath()});
    }
    SimulatedRouter(const SimulatedRouter &) = delete;
    SimulatedRouter &operator=(const SimulatedRouter &) = delete;

    // Sets one of the simulation's knobs: a file under the router's /sim.
    void sim(const char *name, const QByteArray &content)
    {
        QFile file(root + QStringLiteral("/sim/") + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    bool exists(const QString &path) const { return QFileInfo::exists(root + path); }
    QString read(const QString &path) const
    {
        QFile file(root + path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir scratch;
    QString root = scratch.filePath(QStringLiteral("router"));
    QString login = scratch.filePath(QStringLiteral("login"));
    std::unique_ptr<SshServer> server;
};
