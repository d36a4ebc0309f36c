/*
 * Runs a QCoro task to its end with waitFor and rethrows its exception at the caller. It does this
 * by wrapping the task in a coroutine that stores either the result or the exception.
 */
#pragma once

#include "support/qt_printers.h"

#include <QCoroTask>
#include <exception>
#include <optional>

namespace detail {
template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error)
{
    try {
        result = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}

inline QCoro::Task<> capture(QCoro::Task<> task, std::exception_ptr &error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}
} // namespace detail

// Drives a task on the event loop to its end and rethrows its failure (waitFor alone drops it).
template <typename T>
T runTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    QCoro::waitFor(detail::capture(std::move(task), result, error));
    if (error)
        std::rethrow_exception(error);
    // result holds a value whenever error is empty, because the assignment in capture completed.
    return std::move(*result);
}

inline void runTask(QCoro::Task<> task)
{
    std::exception_ptr error;
    QCoro::waitFor(detail::capture(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}
