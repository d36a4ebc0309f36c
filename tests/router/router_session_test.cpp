/*
 * Checks RouterSession against real SSH servers of two kinds, each with three host key types. It
 * covers host-key reporting and pinning, wrong-password and unreachable errors, command status
 * with merged and trimmed output, time and size limits, and file writes with their modes.
 * SshServer supplies the port, password and host key. open() and failureOf() connect through
 * RouterSession::connect, optionally pinned to an expected key.
 */
#include "router/router_session.h"
#include "support/run_task.h"
#include "support/ssh_server.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// A test parameter: the server kind and host key type, handed to SshServer as Latin-1 text.
struct Server {
    const char *kind;
    const char *keyType;
};

class RouterSessionTest : public ::testing::TestWithParam<Server> {
protected:
    // Built for each test from its parameter, so every test gets a fresh server.
    SshServer server{QString::fromLatin1(GetParam().kind), QString::fromLatin1(GetParam().keyType)};

    RouterSession::Limits limits() const
    {
        RouterSession::Limits limits;
        limits.port = server.port;
        return limits;
    }
    // pin, when given, is the host key the router must present. Without one, any key is accepted
    // and reported.
    std::unique_ptr<RouterSession> open(std::optional<QString> pin = std::nullopt, const char *password = SshServer::password)
    {
        return runTask(RouterSession::connect(QStringLiteral("127.0.0.1"), QString::fromUtf8(password), pin, limits()));
    }
    // Reduces a connection attempt to text: the RouterError message, or "connected".
    QString failureOf(std::optional<QString> pin, const char *password)
    {
        try {
            open(pin, password);
        } catch (const RouterError &e) {
            return e.message();
        }
        return QStringLiteral("connected");
    }
};
} // namespace

TEST_P(RouterSessionTest, TheKeyIsReportedAsOpenSshPrintsItAndPinned)
{
    auto session = open();
    ASSERT_FALSE(server.hostKey.isEmpty());
    EXPECT_EQ(session->hostKey(), server.hostKey);
    runTask(session->close());
    // Pinning the key the session reported lets the same server connect again. A different key
    // stops with the mismatch message, and a wrong password gives its own message.
    EXPECT_EQ(open(server.hostKey)->hostKey(), server.hostKey); // the same router, the same key
    EXPECT_EQ(failureOf(QStringLiteral("ssh-ed25519 SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), SshServer::password),
              QStringLiteral("Ключ роутера не совпадает с прошлым разом. Установка остановлена"));
    EXPECT_EQ(failureOf(std::nullopt, "wrong"), QStringLiteral("Пароль не подошёл"));
}

TEST_P(RouterSessionTest, CommandsGiveTheirStatusAndTrimmedOutput)
{
    auto session = open();
    // stdout and stderr are merged and trimmed, and the exit code 3 comes back as the status.
    EXPECT_EQ(runTask(session->run(QStringLiteral("echo out; echo err >&2; exit 3"))), std::pair(3, QStringLiteral("out\nerr")));
    EXPECT_EQ(runTask(session->run(QStringLiteral("echo only-error >&2"))), std::pair(0, QStringLiteral("only-error")));
    EXPECT_EQ(runTask(session->run(QStringLiteral("printf '\\n\\n  padded  \\n\\n'"))), std::pair(0, QStringLiteral("padded")));
    EXPECT_EQ(runTask(session->run(QStringLiteral("cat"), QByteArray("from stdin"))), std::pair(0, QStringLiteral("from stdin")));
    // Given no input, stdin is closed, so cat ends at once and only the echo remains.
    EXPECT_EQ(runTask(session->run(QStringLiteral("cat; echo ended"))), std::pair(0, QStringLiteral("ended"))); // stdin closed
    // A command killed by a signal has no exit status, so the status is reported as -1.
    EXPECT_EQ(runTask(session->run(QStringLiteral("kill -9 $$"))).first, -1); // no exit status
    EXPECT_THROW(runTask(session->run(QStringLiteral("sleep 5"), std::nullopt, 300ms)), TimeoutError);
    // An endless answer ends the command instead of filling memory until the time limit.
    EXPECT_THROW(runTask(session->run(QStringLiteral("yes"), std::nullopt, 60s)), NetworkError);
    // The session stays usable after both the timeout and the oversized answer.
    EXPECT_EQ(runTask(session->run(QStringLiteral("echo still here"))), std::pair(0, QStringLiteral("still here")));
    runTask(session->close());
}

TEST_P(RouterSessionTest, FilesAreReplacedWithTheirModeOrRefused)
{
    QTemporaryDir dir;
    auto session = open();
    const QString file = dir.filePath(QStringLiteral("empty"));
    // An empty write creates a zero-length file with mode 600 when no mode is given.
    runTask(session->write(file, QByteArray()));
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_EQ(runTask(session->run(QStringLiteral("stat -c %a ") + file)), std::pair(0, QStringLiteral("600")));
    const QString script = dir.filePath(QStringLiteral("script"));
    runTask(session->write(script, QByteArray("#!/bin/sh\necho hi\n"), QStringLiteral("755")));
    EXPECT_EQ(runTask(session->run(QStringLiteral("stat -c %a ") + script)), std::pair(0, QStringLiteral("755")));
    EXPECT_EQ(runTask(session->run(script)), std::pair(0, QStringLiteral("hi")));
    // The test expects no leftover .new file beside the written script.
    EXPECT_FALSE(QFileInfo::exists(script + QStringLiteral(".new")));
    const QString missing = dir.filePath(QStringLiteral("no/such/dir/file"));
    try {
        runTask(session->write(missing, QByteArray("x")));
        ADD_FAILURE() << "written";
    } catch (const RouterError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удалось записать ") + missing + QStringLiteral(": "))) << e.message().toStdString();
        // The message names the path and then a reason after the colon. The size check proves that
        // reason is not empty.
        EXPECT_GT(e.message().size(), QStringLiteral("Не удалось записать : ").size() + missing.size());
    }
}

// Six combinations, each named by kind and key type joined with an underscore.
INSTANTIATE_TEST_SUITE_P(Servers, RouterSessionTest,
                         ::testing::Values(Server{"dropbear", "ed25519"}, Server{"dropbear", "rsa"}, Server{"dropbear", "ecdsa"},
                                           Server{"openssh", "ed25519"}, Server{"openssh", "rsa"}, Server{"openssh", "ecdsa"}),
                         [](const auto &info) { return std::string(info.param.kind) + "_" + info.param.keyType; });

TEST(RouterSessionReach, NobodyListeningIsUnreachable)
{
    // Binding then closing leaves a port with no listener. Connecting to it must give the
    // unreachable message rather than a password or key error.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    RouterSession::Limits limits;
    limits.port = closed.serverPort();
    closed.close();
    try {
        runTask(RouterSession::connect(QStringLiteral("127.0.0.1"), QStringLiteral("x"), std::nullopt, limits));
        ADD_FAILURE() << "connected";
    } catch (const RouterError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Роутер не отвечает по SSH. Проверьте, что вы в домашней сети"));
    }
}
