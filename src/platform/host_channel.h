#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

// A named method channel from the logic to the host program. An invalid QVariant means the
// host has no handler for the method.
class HostChannel {
public:
    virtual ~HostChannel() = default;
    virtual QCoro::Task<QVariant> invoke(QString channel, QString method) = 0;
};

// The desktop host registers no handlers: every question goes unanswered.
class DesktopHostChannel : public HostChannel {
public:
    QCoro::Task<QVariant> invoke(QString, QString) override { co_return QVariant(); }
};
