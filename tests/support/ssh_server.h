#pragma once

#include "support/wait_until.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

// A real SSH server on loopback (tests/router/ssh-server): Dropbear or OpenSSH, one host-key
// type, root with a known password and a login shell of the test's choice. Ended with the
// object, by process id.
class SshServer {
public:
    static constexpr const char *password = "router-secret";

    SshServer(const QString &kind, const QString &keyType, const QString &shell = QStringLiteral("/bin/sh"))
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        m_process.start(QStringLiteral(KORVALINK_TESTS_DIR "/router/ssh-server"),
                        {kind, keyType, QString::number(port), QString::fromLatin1(password), shell, m_scratch.filePath(QStringLiteral("server"))});
        m_process.setReadChannel(QProcess::StandardOutput);
        waitUntil([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, 20000);
        hostKey = QString::fromLatin1(m_process.readLine()).trimmed();
        waitUntil([this] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(200);
        }, 10000);
    }
    ~SshServer()
    {
        // The server and the connections it forked (they share its command line).
        QProcess::execute(QStringLiteral("pkill"), {QStringLiteral("-9"), QStringLiteral("-f"), m_scratch.path()});
        m_process.kill();
        m_process.waitForFinished();
    }

    quint16 port = 0;
    QString hostKey; // as the client should report it

private:
    QTemporaryDir m_scratch;
    QProcess m_process;
};
