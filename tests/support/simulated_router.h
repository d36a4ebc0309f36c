#pragma once

#include "router/router_install.h"
#include "router/router_session.h"
#include "support/run_task.h"
#include "support/ssh_server.h"
#include "support/state_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace std::chrono_literals;

// A simulated OpenWrt router (tests/router/sim) behind a real Dropbear server: BusyBox as its
// userland, stand-ins for its package manager, firewall and proxy core.
class SimulatedRouterFixture : public StateFixture {
protected:
    SimulatedRouterFixture()
    {
        QProcess::execute(QStringLiteral(KORVALINK_TESTS_DIR "/router/sim/make-router"), {root, login});
        sim("trial_seconds", "4");
        sim("exit-ip", "127.0.0.1"); // what the service's /ip sees of this computer
        server = std::make_unique<SshServer>(QStringLiteral("dropbear"), QStringLiteral("ed25519"), login);
        settings.rulesStep = 200ms;
        settings.rulesLimit = 3s;
    }
    void SetUp() override
    {
        StateFixture::SetUp(); // the service has its address from here on
        settings.ipServices = {QString::fromStdString(service.origin()) + QStringLiteral("/ip"),
                               QString::fromStdString(service.origin()) + QStringLiteral("/ip2")};
    }
    ~SimulatedRouterFixture() override
    {
        // Whatever the router left running in the background (its proxy core, a trial's undo)
        // goes with the test: every process whose root is the router's.
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                 QStringLiteral("for p in /proc/[0-9]*; do [ \"$(readlink \"$p/root\")\" = \"$1\" ] "
                                                                "&& kill -9 \"${p#/proc/}\"; done; true"),
                                                 QStringLiteral("sh"), QFileInfo(root).canonicalFilePath()});
    }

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
    std::unique_ptr<RouterSession> open()
    {
        RouterSession::Limits limits;
        limits.port = server->port;
        return runTask(RouterSession::connect(QStringLiteral("127.0.0.1"), QString::fromLatin1(SshServer::password), std::nullopt, limits));
    }
    QString routerUrl(AppState &s) { return runTask(s.routerUrl()); }

    QTemporaryDir scratch;
    QString root = scratch.filePath(QStringLiteral("router"));
    QString login = scratch.filePath(QStringLiteral("login"));
    std::unique_ptr<SshServer> server;
    RouterInstallSettings settings;
};
