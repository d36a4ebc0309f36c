#pragma once

#include "app/async.h"
#include "vpn/vpn_engine.h"

#include <QCoroSignal>
#include <algorithm>

// An engine without a tunnel: answers what the test sets and records what it is asked.
class FakeEngine : public VpnEngine {
    Q_OBJECT
public:
    bool running = false;
    bool stopFails = false;
    QString startFailure; // non-empty: start raises VpnStartError with it
    bool startHangs = false; // a start that never completes (nor resumes after its owner is gone)
    std::chrono::milliseconds startDelay{0};
    int starts = 0;
    int stops = 0;
    QStringList configs;

    int inFlight = 0; // starts and stops under way now
    int mostInFlight = 0;

    QCoro::Task<> start(QString config) override
    {
        ++starts;
        configs.append(config);
        const Busy busy(*this);
        if (startHangs)
            co_await qCoro(this, &FakeEngine::never);
        if (startDelay.count() > 0)
            co_await sleepFor(startDelay);
        if (!startFailure.isEmpty())
            throw VpnStartError(startFailure);
        running = true;
    }
    QCoro::Task<> stop() override
    {
        ++stops;
        const Busy busy(*this);
        if (stopFails)
            throw VpnStartError(QStringLiteral("Не удалось выключить VPN. Перезагрузите Mac"));
        running = false;
        co_return;
    }
    QCoro::Task<bool> isRunning() override { co_return running; }

    void publish(qint64 rx, qint64 tx, bool up = true) { emit stats(VpnStats{rx, tx, up}); }

signals:
    void never();

private:
    struct Busy {
        FakeEngine &engine;
        explicit Busy(FakeEngine &e) : engine(e) { engine.mostInFlight = std::max(engine.mostInFlight, ++engine.inFlight); }
        ~Busy() { --engine.inFlight; }
    };
};
