#include "app/async.h"

#include "app/errors.h"

#include <QCoroTimer>

namespace {
UncaughtHook &uncaughtHook()
{
    static UncaughtHook hook;
    return hook;
}

QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}
} // namespace

void setUncaughtHook(UncaughtHook hook) { uncaughtHook() = std::move(hook); }

void reportUncaught(std::exception_ptr error)
{
    if (uncaughtHook())
        uncaughtHook()(error);
}

void detach(QCoro::Task<> task)
{
    // Tasks start eagerly; the guard keeps running after its handle is dropped.
    guarded(std::move(task));
}

Deadline::Deadline(std::chrono::milliseconds limit, std::function<void()> abort)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this, abort = std::move(abort)] {
        m_expired = true;
        if (abort)
            abort();
    });
    m_timer.start(limit);
}

void Deadline::throwIfExpired() const
{
    if (m_expired)
        throw TimeoutError();
}

QCoro::Task<> sleepFor(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}
