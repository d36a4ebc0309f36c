#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QStringList>
#include <chrono>
#include <optional>
#include <stdexcept>

struct ProcessResult {
    int exitCode = -1; // -1 also for a process that crashed
    QString out;
    QString err;
};

class ProcessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ProcessOptions {
    std::optional<QByteArray> input; // written to standard input, which is then closed
    bool captureOutput = true;       // false: both streams are discarded
    std::chrono::milliseconds timeLimit{30'000}; // then the process is killed
};

// Runs a program to its end without blocking the event loop. ProcessError when it cannot start,
// TimeoutError (after killing it) when it outlives its time limit.
QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments, ProcessOptions options = {});
