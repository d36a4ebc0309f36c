#pragma once

#include "app/errors.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QThreadPool;
struct ssh_session_struct;

// Every failure of the router subsystem meant for the user; its message is shown unchanged.
class RouterError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

// The router's key no longer matches the one pinned at the first connection: nothing goes on.
class RouterKeyChanged : public RouterError {
public:
    RouterKeyChanged();
};

// An SSH connection to the home router as "root". Its blocking library calls run on a worker
// thread of the session's own; every call here is awaited on the event loop.
class RouterSession {
public:
    struct Limits {
        quint16 port = 22;
        std::chrono::milliseconds connect{8000};
        std::chrono::milliseconds authenticate{20000};
    };

    // Fails only with RouterError. A pinned key must match the router's exactly.
    static QCoro::Task<std::unique_ptr<RouterSession>> connect(QString host, QString password, std::optional<QString> pinnedKey,
                                                               Limits limits);
    static QCoro::Task<std::unique_ptr<RouterSession>> connect(QString host, QString password, std::optional<QString> pinnedKey)
    {
        return connect(std::move(host), std::move(password), std::move(pinnedKey), Limits{});
    }
    ~RouterSession();
    RouterSession(const RouterSession &) = delete;
    RouterSession &operator=(const RouterSession &) = delete;

    // "key type SHA256:fingerprint" as OpenSSH prints it; empty when the router showed none.
    QString hostKey() const { return m_hostKey; }

    // The most of a command's output that is read; a longer answer is a NetworkError.
    static constexpr qsizetype outputLimit = 1 << 20;

    // (exit status or -1 without one, standard output and error in arrival order, trimmed).
    // TimeoutError past `timeout`; NetworkError when the connection drops or the output passes
    // outputLimit.
    QCoro::Task<std::pair<int, QString>> run(QString command, std::optional<QByteArray> input = std::nullopt,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(300));
    // Replaces the file at `path` atomically with `bytes` and the given octal mode.
    QCoro::Task<> write(QString path, QByteArray bytes, QString mode = QStringLiteral("600"));
    QCoro::Task<> close();

private:
    RouterSession(std::unique_ptr<QThreadPool> worker, ssh_session_struct *client, QString hostKey);

    std::unique_ptr<QThreadPool> m_worker;
    ssh_session_struct *m_client = nullptr; // touched only on the worker thread
    QString m_hostKey;
};
