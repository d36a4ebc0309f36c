#pragma once

#include "vpn/vpn_engine.h"

// An engine without a tunnel: answers what the test sets and counts what it is asked.
class FakeEngine : public VpnEngine {
    Q_OBJECT
public:
    bool running = false;
    bool stopFails = false;
    int starts = 0;
    int stops = 0;

    QCoro::Task<> start(QString) override
    {
        ++starts;
        running = true;
        co_return;
    }
    QCoro::Task<> stop() override
    {
        ++stops;
        if (stopFails)
            throw VpnStartError(QStringLiteral("Не удалось выключить VPN. Перезагрузите Mac"));
        running = false;
        co_return;
    }
    QCoro::Task<bool> isRunning() override { co_return running; }
};
