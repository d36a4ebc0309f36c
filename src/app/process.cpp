#include "app/process.h"

#include "app/async.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QProcess>

namespace {
// Passes the process's state changes on as a public signal: awaiting the private signal itself
// through QCoro binds its QPrivateSignal tag to a null reference.
class StateRelay : public QObject {
    Q_OBJECT
public:
    explicit StateRelay(QProcess *process) : QObject(process)
    {
        connect(process, &QProcess::stateChanged, this, &StateRelay::changed);
    }
signals:
    void changed();
};
} // namespace

QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments, ProcessOptions options)
{
    DeleteLater<QProcess> process(new QProcess);
    if (!options.captureOutput) {
        // Nothing is read, so nothing may block on a full pipe.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
    }
    if (!options.input)
        process->setStandardInputFile(QProcess::nullDevice());
    // Not QCoro's start(): it waits for "started" alone, so a program that cannot start held the
    // caller for its full 30 s.
    bool failedToStart = false;
    const QMetaObject::Connection watch = QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
            [&failedToStart](QProcess::ProcessError error) { failedToStart |= error == QProcess::FailedToStart; });
    auto *relay = new StateRelay(process.get());
    process->start(program, arguments);
    while (process->state() == QProcess::Starting)
        co_await qCoro(relay, &StateRelay::changed);
    QObject::disconnect(watch); // the flag lives in this frame
    if (failedToStart)
        throw ProcessError("cannot start " + program.toStdString() + ": " + process->errorString().toStdString());
    const Deadline deadline(*process, options.timeLimit, [p = process.get()] { p->kill(); });
    if (options.input) {
        process->write(*options.input);
        process->closeWriteChannel();
    }
    co_await qCoro(*process).waitForFinished(-1);
    deadline.throwIfExpired();
    ProcessResult result;
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    if (options.captureOutput) {
        result.out = QString::fromUtf8(process->readAllStandardOutput());
        result.err = QString::fromUtf8(process->readAllStandardError());
    }
    co_return result;
}

#include "process.moc"
