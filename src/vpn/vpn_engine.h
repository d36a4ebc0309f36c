#pragma once

#include "app/errors.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class ObservableBool;

// One traffic sample of the tunnel interface: bytes since the previous sample.
struct VpnStats {
    qint64 rxBytes = 0;
    qint64 txBytes = 0;
    bool running = true; // false once, when the interface has gone
};
Q_DECLARE_METATYPE(VpnStats)

class VpnStartError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

// Brings the system-wide tunnel up and down and publishes its traffic samples.
class VpnEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Completes when the tunnel is up (replacing any running one); VpnStartError for the user.
    virtual QCoro::Task<> start(QString config) = 0;
    // Completes when no tunnel is left.
    virtual QCoro::Task<> stop() = 0;
    // Whether the tunnel exists now; starts watching a tunnel found running.
    virtual QCoro::Task<bool> isRunning() = 0;

signals:
    // Listeners connect queued: samples arrive after the publishing step has finished.
    void stats(VpnStats sample);
};

// Whether a periodic job skips its tick `tick` (1-based): never while the window is visible;
// while hidden, all but every fifth tick.
bool skipHiddenTick(int tick, bool visible);
