#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QScopedPointer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

// Starts `task` without waiting for it. A failure escaping it goes to the uncaught-error hook
// (the error log) instead of vanishing or ending the program.
void detach(QCoro::Task<> task);

using UncaughtHook = std::function<void(std::exception_ptr)>;
void setUncaughtHook(UncaughtHook hook);
void reportUncaught(std::exception_ptr error);

// A time limit for one operation object: when it passes, `abort` is called once, and
// throwIfExpired() then raises TimeoutError after the operation has wound down.
// The timer is a child of the operation, not of the awaiting frame: an abort that finishes the
// operation synchronously may resume and end that frame while the timer is still emitting, so
// the operation must be released with deleteLater (see DeleteLater below).
class Deadline {
public:
    Deadline(QObject &operation, std::chrono::milliseconds limit, std::function<void()> abort);
    ~Deadline();
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;
    void throwIfExpired() const;

private:
    QPointer<QTimer> m_timer;
    std::shared_ptr<bool> m_expired = std::make_shared<bool>(false);
};

// Owns a QObject that may be emitting the signal which resumed the owning coroutine: freeing
// it right away would pull it out from under its own emission.
template <typename T>
using DeleteLater = QScopedPointer<T, QScopedPointerDeleteLater>;

// Resumes after `duration` on the event loop.
QCoro::Task<> sleepFor(std::chrono::milliseconds duration);
