#pragma once

#include <QCoroTask>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>

// Starts `task` without waiting for it. A failure escaping it goes to the uncaught-error hook
// (the error log) instead of vanishing or ending the program.
void detach(QCoro::Task<> task);

using UncaughtHook = std::function<void(std::exception_ptr)>;
void setUncaughtHook(UncaughtHook hook);
void reportUncaught(std::exception_ptr error);

// A time limit for one operation: when it passes, `abort` is called once, and
// throwIfExpired() then raises TimeoutError after the operation has wound down.
class Deadline {
public:
    Deadline(std::chrono::milliseconds limit, std::function<void()> abort);
    bool expired() const { return m_expired; }
    void throwIfExpired() const;

private:
    QTimer m_timer;
    bool m_expired = false;
};

// Resumes after `duration` on the event loop.
QCoro::Task<> sleepFor(std::chrono::milliseconds duration);
