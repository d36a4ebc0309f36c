#pragma once

#include "router/router_install.h"
#include "router/router_session.h"
#include "support/run_task.h"
#include "support/simulated_router.h"
#include "support/state_fixture.h"

using namespace std::chrono_literals;

// The router and the application state side by side, with limits short enough for tests.
class SimulatedRouterFixture : public StateFixture, protected SimulatedRouter {
protected:
    SimulatedRouterFixture()
    {
        sim("trial_seconds", "4");
        sim("exit-ip", "127.0.0.1"); // what the service's /ip sees of this computer
        settings.rulesStep = 200ms;
        settings.rulesLimit = 3s;
    }
    void SetUp() override
    {
        StateFixture::SetUp(); // the service has its address from here on
        settings.ipServices = {QString::fromStdString(service.origin()) + QStringLiteral("/ip"),
                               QString::fromStdString(service.origin()) + QStringLiteral("/ip2")};
    }

    std::unique_ptr<RouterSession> open()
    {
        RouterSession::Limits limits;
        limits.port = server->port;
        return runTask(RouterSession::connect(QStringLiteral("127.0.0.1"), QString::fromLatin1(SshServer::password), std::nullopt, limits));
    }
    QString routerUrl(AppState &s) { return runTask(s.routerUrl()); }

    RouterInstallSettings settings;
};
