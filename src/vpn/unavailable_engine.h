#pragma once

#include "vpn/vpn_engine.h"

// Stands in while this build carries no tunnel driver: nothing is ever running, and a start
// is refused with the message for missing program files.
class UnavailableVpnEngine : public VpnEngine {
    Q_OBJECT
public:
    using VpnEngine::VpnEngine;

    QCoro::Task<> start(QString) override
    {
        throw VpnStartError(QStringLiteral("Не хватает файлов программы. Переустановите Korvalink"));
        co_return;
    }
    QCoro::Task<> stop() override { co_return; }
    QCoro::Task<bool> isRunning() override { co_return false; }
};
