/*
 * Opens and drives an SSH session to the home router through libssh, whose blocking calls all run
 * on one worker thread per session while callers await them on the event loop. connect builds that
 * worker, runs openClient on it (TCP connect, handshake, host-key check, password login) and keeps
 * the resulting client; run and write then queue runCommand on the same worker. Worker functions
 * never throw: they return an Outcome, and its take() raises the matching exception back on the
 * event loop. close or the destructor disconnects and frees the client on the worker.
 */
#include "router/router_session.h"

#include "router/messages.h"

#include "app/error_log.h"
#include "app/log.h"

#include <QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using HomeRouterText::badPassword;
using HomeRouterText::unreachable;

// What a worker call hands back: a value, or the failure to raise on the event loop.
template <typename T>
struct Outcome {
    enum class Failure { none, router, keyChanged, timeout, network };
    std::optional<T> value;
    Failure failure = Failure::none;
    QString message;

    // Called on the event loop after the worker returns, so the exception is thrown there rather
    // than on the worker thread: router becomes RouterError, keyChanged RouterKeyChanged, timeout
    // TimeoutError, network NetworkError; only none yields the value.
    T take()
    {
        switch (failure) {
        case Failure::router:
            throw RouterError(message);
        case Failure::keyChanged:
            throw RouterKeyChanged();
        case Failure::timeout:
            throw TimeoutError();
        case Failure::network:
            throw NetworkError(message);
        case Failure::none:
            break;
        }
        return std::move(*value);
    }
};

// A TCP connection within `limit`, or -1.
int connectTcp(const QString &host, quint16 port, std::chrono::milliseconds limit)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Only a dotted IPv4 address is accepted; a host name fails here and returns -1.
    if (inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr) != 1)
        return -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // The socket is non-blocking so that a slow connect can be bounded by poll; EINPROGRESS then a
    // writable socket with SO_ERROR zero means success, anything else closes the descriptor.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (errno != EINPROGRESS || poll(&waiting, 1, int(limit.count())) != 1
            || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            ::close(fd);
            return -1;
        }
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK); // the library expects a blocking socket
    return fd;
}

// "ssh-ed25519 SHA256:…" of the key the router presented; empty when there was none.
QString hostKeyText(ssh_session client)
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(client, &key) != SSH_OK)
        return {};
    unsigned char *hash = nullptr;
    size_t length = 0;
    QString text;
    // When hashing fails the text stays empty, as when no key was presented.
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
        char *fingerprint = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
        text = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key))) + QLatin1Char(' ') + QString::fromLatin1(fingerprint);
        ssh_string_free_char(fingerprint);
        ssh_clean_pubkey_hash(&hash);
    }
    ssh_key_free(key);
    return text;
}

void setTimeout(ssh_session client, std::chrono::milliseconds left)
{
    // Rounds up to whole seconds, at least one: 20000 ms gives 20, 1500 ms gives 2, and zero or a
    // negative time left gives 1.
    long seconds = std::max<long>(1, long((left.count() + 999) / 1000));
    ssh_options_set(client, SSH_OPTIONS_TIMEOUT, &seconds);
}

struct Opened {
    ssh_session client;
    QString hostKey;
};

// `secret` is the caller's one copy of the password, wiped by the caller once this returns.
Outcome<Opened> openClient(QString host, const QByteArray *secret, std::optional<QString> pinnedKey, RouterSession::Limits limits)
{
    using Failure = Outcome<Opened>::Failure;
    const int fd = connectTcp(host, limits.port, limits.connect);
    if (fd < 0)
        return {std::nullopt, Failure::router, unreachable};
    // The authenticate limit covers the handshake and the login together, counted from after the
    // TCP connect.
    const auto started = std::chrono::steady_clock::now();
    const auto left = [&] {
        return limits.authenticate - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    };
    ssh_session client = ssh_new();
    int noConfig = 0;
    ssh_options_set(client, SSH_OPTIONS_PROCESS_CONFIG, &noConfig); // nothing of this Mac's ~/.ssh
    ssh_options_set(client, SSH_OPTIONS_HOST, host.toLatin1().constData());
    ssh_options_set(client, SSH_OPTIONS_USER, "root");
    ssh_options_set(client, SSH_OPTIONS_FD, &fd);
    setTimeout(client, limits.authenticate);
    const auto refuse = [&](Failure failure, const QString &message) {
        ssh_disconnect(client); // closes the socket too
        ssh_free(client);
        return Outcome<Opened>{std::nullopt, failure, message};
    };
    if (ssh_connect(client) != SSH_OK)
        return refuse(Failure::router, badPassword);
    const QString hostKey = hostKeyText(client);
    // The key is compared before the password is sent, so a router whose key changed never
    // receives it.
    if (pinnedKey && hostKey != *pinnedKey)
        return refuse(Failure::keyChanged, {});
    if (left().count() <= 0)
        return refuse(Failure::router, badPassword);
    // Login gets only what remains: with 20000 ms and a 12 s handshake, 8 s is left; a login that
    // succeeds past the limit is still refused.
    setTimeout(client, left());
    if (ssh_userauth_password(client, nullptr, secret->constData()) != SSH_AUTH_SUCCESS || left().count() <= 0)
        return refuse(Failure::router, badPassword);
    // On success the session and its socket now belong to the caller.
    return {Opened{client, hostKey}, Failure::none, {}};
}

using RunResult = std::pair<int, QString>;

Outcome<RunResult> runCommand(ssh_session client, QByteArray command, std::optional<QByteArray> input, std::chrono::milliseconds timeout)
{
    using Failure = Outcome<RunResult>::Failure;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto dropped = [client] { return Outcome<RunResult>{std::nullopt, Failure::network, QString::fromUtf8(ssh_get_error(client))}; };
    ssh_channel channel = ssh_channel_new(client);
    if (!channel)
        return dropped();
    const auto finish = [channel](Outcome<RunResult> outcome) {
        ssh_channel_close(channel);
        ssh_channel_free(channel);
        return outcome;
    };
    if (ssh_channel_open_session(channel) != SSH_OK || ssh_channel_request_exec(channel, command.constData()) != SSH_OK)
        return finish(dropped());
    if (input) {
        // A write may accept only part of the buffer, so this loops until every byte is sent.
        for (qsizetype sent = 0; sent < input->size();) {
            const int written = ssh_channel_write(channel, input->constData() + sent, uint32_t(input->size() - sent));
            if (written < 0)
                return finish(dropped());
            sent += written;
        }
    }
    // The end of input lets a command that reads standard input, such as cat, finish.
    ssh_channel_send_eof(channel);
    QByteArray output;
    char buffer[16384];
    for (;;) {
        if (output.size() > RouterSession::outputLimit)
            return finish({std::nullopt, Failure::network, QStringLiteral("the router's answer is over the limit")});
        if (std::chrono::steady_clock::now() >= deadline)
            return finish({std::nullopt, Failure::timeout, {}});
        bool read = false;
        // Stream 0 is standard output and 1 standard error; both go into one buffer in the order
        // they arrive.
        for (int stream : {0, 1}) {
            const int n = ssh_channel_read_nonblocking(channel, buffer, sizeof buffer, stream);
            if (n == SSH_ERROR)
                return finish(dropped());
            if (n > 0) {
                output.append(buffer, n);
                read = true;
            }
        }
        // After any data the loop reads again, still checking the size limit and the deadline,
        // before it tests for end of stream.
        if (read)
            continue;
        if (ssh_channel_is_eof(channel) || ssh_channel_is_closed(channel))
            break;
        // Waits at most 50 ms for more data, so the deadline is checked often.
        if (ssh_channel_poll_timeout(channel, 50, 0) == SSH_ERROR)
            return finish(dropped());
    }
    const int status = ssh_channel_get_exit_status(channel);
    // A missing exit status, reported as negative, becomes -1.
    return finish({RunResult{status < 0 ? -1 : status, QString::fromUtf8(output).trimmed()}, Failure::none, {}});
}

std::unique_ptr<QThreadPool> newWorker()
{
    auto worker = std::make_unique<QThreadPool>();
    worker->setMaxThreadCount(1);
    // An expiry of -1 keeps the single thread alive, so every libssh call of the session runs on
    // the same thread, one after another.
    worker->setExpiryTimeout(-1); // one thread for the whole session
    return worker;
}
} // namespace

RouterKeyChanged::RouterKeyChanged() : RouterError(HomeRouterText::keyMismatch) {}

RouterSession::RouterSession(std::unique_ptr<QThreadPool> worker, ssh_session_struct *client, QString hostKey)
    : m_worker(std::move(worker)), m_client(client), m_hostKey(std::move(hostKey))
{
}

RouterSession::~RouterSession()
{
    if (m_client) {
        ssh_session client = std::exchange(m_client, nullptr);
        // The client is cleared before the task is queued, so it is freed once; waitForDone then
        // blocks until this and any command still running end, before the pool is destroyed.
        m_worker->start([client] {
            ssh_disconnect(client);
            ssh_free(client);
        });
    }
    m_worker->waitForDone();
}

QCoro::Task<std::unique_ptr<RouterSession>> RouterSession::connect(QString host, QString password, std::optional<QString> pinnedKey,
                                                                   Limits limits)
{
    auto worker = newWorker();
    // One buffer of the password, the program's own, wiped once the worker is done with it
    // (the QString is the caller's, shared with the field it came from).
    QByteArray secret = password.toUtf8();
    password = QString();
    // The worker reads the password through a pointer to `secret`, which lives in this coroutine
    // frame until the worker is done.
    Outcome<Opened> outcome = co_await QtConcurrent::run(worker.get(), openClient, host, &secret, pinnedKey, limits);
    // Wiped before take(), so the buffer is zeroed whether the connection succeeded or failed.
    secret.fill('\0');
    Opened opened = outcome.take();
    co_return std::unique_ptr<RouterSession>(new RouterSession(std::move(worker), opened.client, opened.hostKey));
}

QCoro::Task<std::pair<int, QString>> RouterSession::run(QString command, std::optional<QByteArray> input, std::chrono::milliseconds timeout)
{
    if (!m_client)
        throw NetworkError(QStringLiteral("the session is closed"));
    // The client pointer is copied into the task; it is used only on the worker thread.
    Outcome<RunResult> outcome = co_await QtConcurrent::run(m_worker.get(), runCommand, m_client, command.toUtf8(), input, timeout);
    try {
        std::pair<int, QString> result = outcome.take();
        // The command's start and the output's end, scrubbed: commands carry no password, and
        // links in either are cut out.
        const QString what = ErrorLog::clean(command.left(80));
        // Successful commands are logged only at debug level; failures at info, with the last 200
        // characters of output.
        if (result.first == 0)
            qCDebug(logRouter).noquote() << "ran" << what << "exit 0";
        else
            qCInfo(logRouter).noquote() << "ran" << what << "exit" << result.first << "output:" << ErrorLog::clean(result.second.right(200));
        co_return result;
    } catch (...) {
        qCInfo(logRouter).noquote() << "ssh command failed:" << scrubbedError(std::current_exception());
        throw;
    }
}

QCoro::Task<> RouterSession::write(QString path, QByteArray bytes, QString mode)
{
    const QString temp = path + QStringLiteral(".new");
    // The bytes go to a sibling ".new" file created under umask 077, get their mode, then replace
    // `path` by rename, so a reader sees either the old file or the whole new one. For "/etc/x"
    // with mode "600": umask 077 && cat > '/etc/x.new' && chmod 600 '/etc/x.new' && mv
    // '/etc/x.new' '/etc/x'.
    const QString command = QStringLiteral("umask 077 && cat > '") + temp + QStringLiteral("' && chmod ") + mode + QStringLiteral(" '")
        + temp + QStringLiteral("' && mv '") + temp + QStringLiteral("' '") + path + QStringLiteral("'");
    const auto [status, output] = co_await run(command, bytes);
    if (status != 0)
        throw RouterError(HomeRouterText::writeFailed(path, output));
}

QCoro::Task<> RouterSession::close()
{
    // Closing twice, or closing before the destructor, does nothing more.
    if (!m_client)
        co_return;
    ssh_session client = std::exchange(m_client, nullptr);
    co_await QtConcurrent::run(m_worker.get(), [client] {
        ssh_disconnect(client);
        ssh_free(client);
    });
}
