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
    } catch (const ShutdownError &) {
        // Closing down is no failure.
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

Deadline::Deadline(QObject &operation, std::chrono::milliseconds limit, std::function<void()> abort)
    : m_timer(new QTimer(&operation))
{
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [expired = m_expired, abort = std::move(abort)] {
        *expired = true; // before the abort: it may resume the waiting frame right here
        if (abort)
            abort();
    });
    m_timer->start(limit);
}

Deadline::~Deadline()
{
    if (m_timer)
        m_timer->stop();
}

void Deadline::throwIfExpired() const
{
    if (*m_expired)
        throw TimeoutError();
}

QCoro::Task<> sleepFor(std::chrono::milliseconds duration)
{
    DeleteLater<QTimer> timer(new QTimer);
    timer->setSingleShot(true);
    timer->start(duration);
    co_await timer.get();
}
