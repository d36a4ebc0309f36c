/*
 * Installs and removes the home router's VPN over a RouterSession. It uploads a shell script to
 * the router, drives it through subcommands, and reads its answers as key=value lines.
 * installHomeRouter chains: connect, the script's check, setup, refresh and trial, a wait for the
 * traffic rules, a comparison of the router's exit address with this computer's, then confirm.
 * removeHomeRouter runs the removal. Both close the session whatever happens and rethrow a stored
 * failure only afterwards.
 */
#include "router/router_install.h"

#include "app/async.h"
#include "app/error_log.h"
#include "app/http.h"
#include "app/log.h"
#include "router/messages.h"
#include "router/router_session.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {
const QString scriptPath = QStringLiteral("/etc/init.d/korvalink");

// Runs one subcommand of the uploaded script and returns its exit status with its output. The
// limit is five minutes unless the caller passes another.
QCoro::Task<std::pair<int, QString>> korvalink(RouterSession &session, const char *command,
                                               std::chrono::milliseconds limit = std::chrono::seconds(300))
{
    return session.run(scriptPath + QLatin1Char(' ') + QLatin1String(command), std::nullopt, limit);
}

qint64 number(const RouterPairs &pairs, const char *key)
{
    bool ok = false;
    const qint64 value = pairs.value(QLatin1String(key)).toLongLong(&ok);
    // A missing or non-numeric value counts as 0, so an absent overlay_kb reads as no room.
    return ok ? value : 0;
}
} // namespace

RouterPairs parsePairs(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    RouterPairs pairs;
    for (const QString &line : text.split(lineBreak)) {
        // Only the first "=" splits, so "msg=a=b" gives key msg and value "a=b". Lines without "="
        // are dropped, and a repeated key keeps its last value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            pairs.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return pairs;
}

std::optional<QString> installBlocker(const RouterPairs &check)
{
    const QString foreign = check.value(QStringLiteral("foreign"));
    if (!foreign.isEmpty())
        return HomeRouterText::foreignVpn(foreign);
    if (check.value(QStringLiteral("nft")) != QStringLiteral("1"))
        return HomeRouterText::firmwareTooOld;
    // Worked case: overlay_kb=30000 with pkg=opkg and mem_kb=250000 may go on. The same overlay
    // with any other pkg, or with mem_kb=150000, is refused.
    if (number(check, "overlay_kb") <= 40000
        && !(check.value(QStringLiteral("pkg")) == QStringLiteral("opkg") && number(check, "mem_kb") > 200000))
        return HomeRouterText::noRoom;
    return std::nullopt;
}

QString refreshError(const QString &output)
{
    const RouterPairs pairs = parsePairs(output);
    const QString message = pairs.value(QStringLiteral("msg")).trimmed();
    const QString code = pairs.value(QStringLiteral("http"));
    const QStringList ownWords{QStringLiteral("402"), QStringLiteral("403"), QStringLiteral("409"), QStringLiteral("410")};
    // The service's own text wins for 402, 403, 409 and 410 unless it is empty or starts with "<",
    // such as an HTML page. So http=402 with msg=<html>… falls back to the fixed text, and 410
    // then reaches settingsNotLoaded.
    if (ownWords.contains(code) && !message.isEmpty() && !message.startsWith(QLatin1Char('<')))
        return message;
    if (code == QStringLiteral("402"))
        return HomeRouterText::addRouterToSubscription;
    if (code == QStringLiteral("403"))
        return HomeRouterText::noDevicePlaces;
    if (code == QStringLiteral("409"))
        return HomeRouterText::countryUnavailable;
    if (code == QStringLiteral("000") || code == QStringLiteral("0"))
        return HomeRouterText::serviceUnreachable;
    return HomeRouterText::settingsNotLoaded;
}

QString routerHwid(const QString &hostKey)
{
    // Worked case: "ssh-ed25519 SHA256:Ab+/9x=" keeps only what follows the last "SHA256:", and of
    // that only ASCII letters and digits, giving "router-Ab9x". A key without the marker is
    // filtered whole, and an empty one gives "router-".
    const qsizetype at = hostKey.lastIndexOf(QStringLiteral("SHA256:"));
    const QString fingerprint = at < 0 ? hostKey : hostKey.mid(at + 7);
    QString id;
    for (const QChar c : fingerprint)
        if (c.unicode() < 128 && c.isLetterOrNumber() && id.size() < 16)
            id.append(c);
    return QStringLiteral("router-") + id;
}

QString _tail(const QString &text) { return text.size() > 400 ? text.right(400) : text; }

QByteArray routerScript()
{
    QFile asset(QStringLiteral(":/assets/router/korvalink.sh"));
    asset.open(QIODevice::ReadOnly);
    return asset.readAll();
}

QCoro::Task<> installOnRouter(RouterSession &session, QString hwid, std::function<void(QString)> progress, QByteArray script,
                              QString url, QStringList checkAddresses)
{
    progress(HomeRouterText::checking);
    // The script goes up before the check because the check is itself one of its subcommands.
    co_await session.write(scriptPath, script, QStringLiteral("755"));
    const auto check = co_await korvalink(session, "check");
    if (const std::optional<QString> blocker = installBlocker(parsePairs(check.second))) {
        qCInfo(logRouter).noquote() << "not installed:" << *blocker;
        // Nothing else has been installed yet, so deleting the script undoes this attempt.
        co_await session.run(QStringLiteral("rm -f ") + scriptPath);
        throw RouterError(*blocker);
    }
    progress(HomeRouterText::installing);
    const auto setup = co_await korvalink(session, "setup", 480s);
    if (setup.first != 0) {
        co_await korvalink(session, "remove");
        throw RouterError(HomeRouterText::packagesFailed + _tail(setup.second));
    }
    progress(HomeRouterText::configuring);
    // The address and the id travel as files, never as shell text.
    co_await session.write(QStringLiteral("/etc/korvalink/url"), url.toUtf8());
    co_await session.write(QStringLiteral("/etc/korvalink/hwid"), hwid.toUtf8());
    co_await session.write(QStringLiteral("/etc/korvalink/check"), checkAddresses.join(QLatin1Char('\n')).toUtf8());
    // Refresh relies on the url, hwid and check files written just above.
    const auto refresh = co_await korvalink(session, "refresh", 180s);
    if (refresh.first != 0) {
        qCInfo(logRouter).noquote() << "configuration not fetched:" << ErrorLog::clean(refresh.second.right(200));
        co_await korvalink(session, "remove");
        throw RouterError(refreshError(refresh.second));
    }
    progress(HomeRouterText::switchingOn);
    co_await korvalink(session, "trial");
    qCInfo(logRouter) << "trial started"; // the router's own log says the same
}

QCoro::Task<> removeFromRouter(RouterSession &session, QByteArray script)
{
    // This version's removal also takes what older versions and interrupted attempts left.
    const auto leftover = co_await session.run(QStringLiteral("[ -e /etc/korvalink ] || [ -e ") + scriptPath + QStringLiteral(" ]"));
    // The script is uploaded only when something is left, so a removal on a clean router writes
    // nothing.
    if (leftover.first == 0)
        co_await session.write(scriptPath, script, QStringLiteral("755"));
    // The status is that of the final test only, so it is 0 exactly when /etc/korvalink is gone.
    // With nothing left, the first test fails, && skips the removal, and the result is still
    // success.
    const auto [status, output] = co_await session.run(
        QStringLiteral("[ -x /etc/init.d/korvalink ] && /etc/init.d/korvalink remove; [ ! -e /etc/korvalink ]"));
    if (status != 0)
        throw RouterError(HomeRouterText::removeIncomplete + _tail(output));
    qCInfo(logRouter) << "removed";
}

QCoro::Task<RouterPairs> routerState(RouterSession &session)
{
    const auto answer = co_await korvalink(session, "state");
    co_return parsePairs(answer.second);
}

QCoro::Task<bool> waitRouterUp(RouterSession &session, RouterInstallSettings settings)
{
    // With the defaults of 60 s and 3 s, at most about twenty state polls fit. A poll begun just
    // before the deadline may still finish after it.
    const auto deadline = std::chrono::steady_clock::now() + settings.rulesLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        const RouterPairs state = co_await routerState(session);
        if (state.value(QStringLiteral("rules")) == QStringLiteral("1"))
            co_return true;
        co_await sleepFor(settings.rulesStep);
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> routerExitIp(RouterSession &session, RouterInstallSettings settings)
{
    // The services are this program's own settings; each is quoted for the router's shell.
    QString command = QStringLiteral("for u in");
    for (const QString &service : settings.ipServices)
        command += QStringLiteral(" '") + QString(service).remove(QLatin1Char('\'')) + QLatin1Char('\'');
    // Each address is fetched through the SOCKS5 proxy on the router's loopback, so the answer is
    // the tunnel's exit. The loop stops at the first success and exits 1 when all fail.
    command += QStringLiteral("; do curl -s -m 10 --socks5-hostname 127.0.0.1:10808 \"$u\" && exit 0; done; exit 1");
    const auto [status, output] = co_await session.run(command);
    if (status != 0 || output.isEmpty())
        co_return std::nullopt;
    co_return output;
}

QCoro::Task<std::pair<int, QString>> confirmRouter(RouterSession &session) { return korvalink(session, "confirm"); }

QCoro::Task<std::optional<QString>> _myIp(RouterInstallSettings settings)
{
    DeleteLater<QNetworkAccessManager> client(new QNetworkAccessManager);
    // Services are tried in order. A status other than 200, or any exception, moves on to the next
    // one; each request is capped at 10 s and 4096 bytes.
    for (const QString &service : settings.ipServices) {
        try {
            const HttpAnswer answer = co_await httpRequest(*client, QNetworkRequest(QUrl(service)), HttpLimits{10s, 4096});
            if (answer.status == 200)
                co_return QString::fromUtf8(answer.body).trimmed();
        } catch (const std::exception &) {
            // the next service
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> installHomeRouter(HomeRouterInstall steps)
{
    steps.progress(HomeRouterText::connecting);
    if (steps.tunnelOff) {
        steps.progress(HomeRouterText::turningThisDeviceOff);
        co_await steps.tunnelOff();
    }
    // Connecting sits outside the try: when it fails there is no session to close, and the failure
    // propagates unchanged.
    std::unique_ptr<RouterSession> session = co_await steps.connect();
    std::exception_ptr failure;
    try {
        const QString url = co_await steps.routerUrl();
        co_await installOnRouter(*session, routerHwid(session->hostKey()), steps.progress, routerScript(), url,
                                 steps.settings.ipServices);
        steps.progress(HomeRouterText::verifying);
        if (!co_await waitRouterUp(*session, steps.settings)) {
            qCInfo(logRouter) << "the traffic rules did not come up: direct internet";
            throw RouterError(HomeRouterText::rulesDown);
        }
        const std::optional<QString> exit = co_await routerExitIp(*session, steps.settings);
        const std::optional<QString> mine = co_await _myIp(steps.settings);
        // A missing address counts as a mismatch, so a silent service also stops the installation.
        if (!exit || !mine || *exit != *mine) {
            qCInfo(logRouter) << "trial not confirmed: this computer's address is not the tunnel's exit";
            throw RouterError(HomeRouterText::notThroughRouter);
        }
        co_await confirmRouter(*session);
        qCInfo(logRouter) << "confirmed: this computer goes through the router's tunnel";
    } catch (...) {
        failure = std::current_exception();
    }
    // The session is closed on success and failure alike, and the stored failure is rethrown only
    // after that.
    co_await session->close();
    if (failure)
        std::rethrow_exception(failure);
    co_await steps.accountChanged();
}

QCoro::Task<> removeHomeRouter(HomeRouterRemoval steps)
{
    steps.progress(HomeRouterText::removing);
    std::unique_ptr<RouterSession> session = co_await steps.connect();
    std::exception_ptr failure;
    try {
        co_await removeFromRouter(*session, routerScript());
    } catch (...) {
        failure = std::current_exception();
    }
    co_await session->close();
    if (failure)
        std::rethrow_exception(failure);
}
