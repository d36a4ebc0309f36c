/*
 * Identifies the home router behind this computer without logging in, and judges whether the VPN
 * can go onto it. probeRouter finds the default gateway in the routing table, then gathers signs
 * from it. These are the UPnP description reached through an SSDP search, the web page over HTTP
 * or else HTTPS, and the SSH greeting. classifyRouter turns the signs into a vendor, a model and a
 * verdict, with a guide link for models that can be flashed. Each network step returns nothing on
 * failure or time-out instead of raising.
 */
#include "router/router_probe.h"

#include "app/async.h"
#include "app/error_log.h"
#include "app/log.h"
#include "app/process.h"

#include <QCoroAbstractSocket>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace {
// Order matters: when UPnP gives no manufacturer, the first of these found anywhere in the
// lowercased signs becomes the vendor.
const QStringList knownVendors = {
    QStringLiteral("Keenetic"), QStringLiteral("Netcraze"), QStringLiteral("Huawei"), QStringLiteral("TP-Link"),
    QStringLiteral("ASUS"),     QStringLiteral("Xiaomi"),   QStringLiteral("Netgear"), QStringLiteral("D-Link"),
    QStringLiteral("Tenda"),    QStringLiteral("Mercusys"), QStringLiteral("ZTE"),     QStringLiteral("MikroTik"),
    QStringLiteral("Cudy"),     QStringLiteral("GL.iNet"),  QStringLiteral("Zyxel"),
};

struct FlashableModel {
    const char *key;
    const char *model;
    const char *guidePath;
};
// The project's wiki: the instruction pages live there.
constexpr const char *wikiHost = "openwrt.org";
// Keys are matched as lowercase substrings of all signs, in table order. A match replaces the
// model with the row's full name and builds the guide link from the wiki host and the row's path.
constexpr FlashableModel flashableModels[] = {
    {"ax3000t", "Xiaomi AX3000T", "/inbox/toh/xiaomi/ax3000t"},
    {"4a gigabit", "Xiaomi Mi Router 4A Gigabit", "/toh/xiaomi/xiaomi_mi_router_4a_gigabit_edition"},
    {"wr3000", "Cudy WR3000", "/toh/cudy/wr3000"},
    {"tr3000", "Cudy TR3000", "/toh/cudy/tr3000"},
};

std::optional<QString> firstGroup(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? std::optional(match.captured(1).trimmed()) : std::nullopt;
}

QUrl pageUrl(const char *scheme, const QString &host, quint16 port, quint16 defaultPort)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme));
    url.setHost(host);
    // The port is left out when it is the scheme's default: http with 80 gets no port, while 8080
    // adds ":8080".
    if (port != defaultPort)
        url.setPort(port);
    url.setPath(QStringLiteral("/"));
    return url;
}
} // namespace

QString RouterInfo::name() const
{
    const QString v = vendor.value_or(QString());
    const QString m = model.value_or(QString());
    // Case is ignored, and an absent vendor is the empty prefix, so the model comes back alone.
    // E.g. vendor "Acme" with model "ACME R5" gives "ACME R5", while model "R5" gives "Acme R5".
    if (m.toLower().startsWith(v.toLower()))
        return m;
    return (v + QLatin1Char(' ') + m).trimmed();
}

bool _homeIp(const QString &address)
{
    static const QRegularExpression ipv4(QStringLiteral("\\A\\d{1,3}(\\.\\d{1,3}){3}\\z"));
    if (!ipv4.match(address).hasMatch() || address.startsWith(QLatin1String("172.19.0.")))
        return false;
    const QStringList parts = address.split(QLatin1Char('.'));
    const int first = parts[0].toInt();
    const int second = parts[1].toInt();
    return first == 10 || (first == 192 && second == 168) || (first == 172 && second >= 16 && second <= 31);
}

std::optional<QString> gatewayFromMac(const QString &table)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString &line : table.split(lineBreak)) {
        const QStringList fields = line.trimmed().split(space, Qt::SkipEmptyParts);
        if (fields.size() < 4 || fields[0] != QLatin1String("default"))
            continue;
        if (_homeIp(fields[1]) && !fields[3].startsWith(QLatin1String("utun")))
            return fields[1];
    }
    return std::nullopt;
}

namespace {
QStringList routingTableArguments() { return {QStringLiteral("-rn"), QStringLiteral("-f"), QStringLiteral("inet")}; }
} // namespace

QCoro::Task<std::optional<QString>> defaultGateway(RouterProbeSettings settings)
{
    try {
        ProcessOptions options;
        options.timeLimit = std::chrono::seconds(10);
        // Any exception while listing the routes yields nothing, so the probe reports no gateway.
        const ProcessResult table = co_await runProcess(settings.netstat, routingTableArguments(), options);
        co_return gatewayFromMac(table.out);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<std::pair<QString, QUrl>>> _ssdp(RouterProbeSettings settings)
{
    static const QRegularExpression location(QStringLiteral("^location:\\s*(\\S+)"),
                                             QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    DeleteLater<QUdpSocket> socket(new QUdpSocket);
    if (!socket->bind(QHostAddress::AnyIPv4, 0))
        co_return std::nullopt;
    // A multicast TTL of 1 keeps the search on the local network segment.
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    const QByteArray search = "M-SEARCH * HTTP/1.1\r\n"
                              "HOST: 239.255.255.250:1900\r\n"
                              "MAN: \"ssdp:discover\"\r\n"
                              "MX: 2\r\n"
                              "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n"
                              "\r\n";
    if (socket->writeDatagram(search, settings.ssdpGroup, settings.ssdpPort) != search.size())
        co_return std::nullopt;
    QElapsedTimer waited;
    waited.start();
    // settings.wait bounds the whole search. Each wait for readyRead gets only what is left of it,
    // and a wait that runs out ends the loop.
    while (waited.elapsed() < settings.wait.count()) {
        if (!socket->hasPendingDatagrams()
            && !co_await qCoro(static_cast<QIODevice *>(socket.get()), &QIODevice::readyRead,
                                   std::chrono::milliseconds(settings.wait.count() - waited.elapsed())))
            break;
        while (socket->hasPendingDatagrams()) {
            const QByteArray datagram = socket->receiveDatagram(65536).data();
            // Replies without a LOCATION header are skipped. The first reply that has one decides
            // the result; an invalid URL or one without a host gives nothing, and no further
            // replies are read.
            const std::optional<QString> found = firstGroup(location, QString::fromLatin1(datagram));
            if (!found)
                continue;
            const QUrl uri(*found, QUrl::TolerantMode);
            if (!uri.isValid() || uri.host().isEmpty())
                co_return std::nullopt;
            // The host is returned beside the URL so probeRouter can drop a description served by
            // a device other than the gateway.
            co_return std::pair(uri.host(), uri);
        }
    }
    co_return std::nullopt;
}

namespace {
// Keeps the first 64 KiB or so of a body and stops the exchange there. The stop is queued: an
// abort finishes the reply at once, and the frame it resumes must not run inside readyRead.
class PageReader : public QObject {
public:
    // Reads go in chunks of this size, so the body may exceed routerPageBytes by up to one chunk
    // before the cut.
    static constexpr qint64 readChunk = 16 * 1024;

    // Parented to the reply, so it is deleted with it and needs no delete of its own.
    explicit PageReader(QNetworkReply &reply) : QObject(&reply), m_reply(reply)
    {
        reply.setReadBufferSize(readChunk); // the rest waits in the network, never read
        connect(&reply, &QNetworkReply::readyRead, this, &PageReader::take);
    }
    bool cut() const { return m_cut; }
    QByteArray finish()
    {
        // Drains what arrived after the last readyRead, unless the cut has already happened.
        take();
        return m_body;
    }

private:
    void take()
    {
        while (!m_cut && m_reply.bytesAvailable() > 0) {
            m_body += m_reply.read(readChunk);
            // Worked case, if routerPageBytes is 64 KiB: 16 KiB chunks bring the body to 16, 32,
            // 48 and 64 KiB and reading goes on. The fifth chunk makes 80 KiB, which sets the cut
            // and queues the abort.
            if (m_body.size() <= routerPageBytes)
                continue;
            m_cut = true;
            QTimer::singleShot(0, &m_reply, &QNetworkReply::abort);
        }
    }

    QNetworkReply &m_reply;
    QByteArray m_body;
    bool m_cut = false;
};
} // namespace

QCoro::Task<std::optional<std::pair<std::optional<QString>, QString>>> _get(QUrl uri, std::chrono::milliseconds wait)
{
    DeleteLater<QNetworkAccessManager> client(new QNetworkAccessManager);
    QNetworkRequest request(uri);
    // With the user-verified policy, each redirect waits for redirectAllowed, which the handler
    // below emits or withholds.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    DeleteLater<QNetworkReply> reply(client->get(request));
    // One limit for the whole exchange: connecting, the headers, every redirect and the body.
    const Deadline deadline(*reply, wait, [r = reply.get()] { r->abort(); });
    // A router may move its page to another scheme or path of its own host, never elsewhere
    // (nor from https to http). The refusal is queued: an abort finishes the reply at once.
    QObject::connect(reply.get(), &QNetworkReply::redirected, reply.get(), [r = reply.get(), uri](const QUrl &target) {
        const QUrl to = r->url().resolved(target);
        // The target is compared with the first URL, not the previous hop. http to https on the
        // same host is allowed; https to http, or any other host, is refused.
        if (to.host() == uri.host() && !(uri.scheme() == QStringLiteral("https") && to.scheme() != QStringLiteral("https")))
            emit r->redirectAllowed();
        else
            QTimer::singleShot(0, r, &QNetworkReply::abort);
    });
    // Routers serve self-signed certificates: accepted for the host asked, never for another.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(), [r = reply.get(), host = uri.host()] {
        // The host is checked against the current URL, which a permitted redirect keeps on the
        // host asked.
        if (r->url().host() == host)
            r->ignoreSslErrors();
    });
    auto *reader = new PageReader(*reply);
    co_await reply.get();
    // Any status is an answer; no answer, a time-out or a stalled body is not.
    const bool networkFailure = reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ProxyConnectionRefusedError;
    if ((networkFailure && !reader->cut()) || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        co_return std::nullopt;
    const QByteArray server = reply->rawHeader("server");
    const QByteArray body = reader->finish();
    co_return std::pair(reply->hasRawHeader("server") ? std::optional(QString::fromUtf8(server)) : std::nullopt,
                        QString::fromUtf8(body));
}

std::optional<QString> _title(const std::optional<QString> &html)
{
    // Only the first title with no tags inside is taken, trimmed: "<TITLE> Admin </title>" gives
    // "Admin".
    static const QRegularExpression title(QStringLiteral("<title[^>]*>([^<]*)</title>"), QRegularExpression::CaseInsensitiveOption);
    return html ? firstGroup(title, *html) : std::nullopt;
}

std::optional<QString> _xmlTag(const QString &xml, const QString &element)
{
    // The element name is escaped so it is matched literally. Only a tag with plain text inside
    // matches.
    const QString name = QRegularExpression::escape(element);
    const QRegularExpression tag(QStringLiteral("<") + name + QStringLiteral(">([^<]*)</") + name + QLatin1Char('>'),
                                 QRegularExpression::CaseInsensitiveOption);
    return firstGroup(tag, xml);
}

std::optional<QString> _clean(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

QCoro::Task<std::optional<QString>> _sshBanner(QString address, RouterProbeSettings settings)
{
    DeleteLater<QTcpSocket> socket(new QTcpSocket);
    auto awaitable = qCoro(static_cast<QAbstractSocket *>(socket.get()));
    // The socket is opened read-only. The connect and the first read each get the full wait, so
    // this can take up to twice settings.wait.
    if (!co_await awaitable.connectToHost(QHostAddress(address), settings.sshPort, QIODevice::ReadOnly, settings.wait))
        co_return std::nullopt;
    if (!co_await awaitable.waitForReadyRead(int(settings.wait.count())))
        co_return std::nullopt;
    const QString greeting = QString::fromLatin1(socket->readAll());
    co_return greeting.section(QLatin1Char('\n'), 0, 0).trimmed();
}

RouterInfo classifyRouter(const QString &gateway, const RouterSigns &signs)
{
    const std::optional<QString> title = _title(signs.page);
    QStringList present;
    // The whole page body is part of the haystack, so a word anywhere on it counts, not only one
    // in the title or headers.
    for (const std::optional<QString> &sign : {signs.manufacturer, signs.modelName, signs.server, title, signs.page, signs.banner})
        if (sign)
            present.append(*sign);
    const QString haystack = present.join(QLatin1Char('\n')).toLower();

    RouterInfo info;
    info.ip = gateway;
    info.vendor = _clean(signs.manufacturer);
    if (!info.vendor)
        for (const QString &vendor : knownVendors)
            if (haystack.contains(vendor.toLower())) {
                info.vendor = vendor;
                break;
            }
    // The model comes from UPnP, else from the page title; a flashable match below may replace it.
    info.model = _clean(signs.modelName);
    if (!info.model)
        info.model = _clean(title);

    // The tests run in order and the first that holds decides. "luci" or "openwrt" anywhere wins
    // over any vendor; two vendor names, checked exactly, come next; the flashable table is
    // consulted only after that.
    if (haystack.contains(QLatin1String("luci")) || haystack.contains(QLatin1String("openwrt"))) {
        info.verdict = RouterVerdict::install;
        if (!info.vendor)
            info.vendor = QStringLiteral("OpenWrt");
    } else if (info.vendor == QStringLiteral("GL.iNet")) {
        info.verdict = RouterVerdict::install;
    } else if (info.vendor == QStringLiteral("Keenetic") || info.vendor == QStringLiteral("Netcraze")) {
        info.verdict = RouterVerdict::soon;
    } else {
        info.verdict = RouterVerdict::unsupported;
        for (const FlashableModel &row : flashableModels)
            if (haystack.contains(QLatin1String(row.key))) {
                info.verdict = RouterVerdict::flashable;
                info.model = QString::fromUtf8(row.model);
                info.guideUrl = QStringLiteral("https://") + QLatin1String(wikiHost) + QLatin1String(row.guidePath);
                break;
            }
    }
    return info;
}

QCoro::Task<RouterInfo> probeRouter(RouterProbeSettings settings)
{
    const std::optional<QString> gateway = co_await defaultGateway(settings);
    if (!gateway) {
        qCInfo(logRouter) << "probe: no default gateway";
        // ip is not set here, unlike in the silent-gateway result below.
        co_return RouterInfo{};
    }
    RouterSigns signs;
    // The UPnP description is read only when the SSDP reply came from the gateway itself.
    if (const auto found = co_await _ssdp(settings); found && found->first == *gateway)
        if (const auto description = co_await _get(found->second, settings.wait)) {
            signs.manufacturer = _xmlTag(description->second, QStringLiteral("manufacturer"));
            signs.modelName = _xmlTag(description->second, QStringLiteral("modelName"));
        }
    auto web = co_await _get(pageUrl("http", *gateway, settings.httpPort, 80), settings.wait);
    if (!web)
        web = co_await _get(pageUrl("https", *gateway, settings.httpsPort, 443), settings.wait);
    if (web) {
        signs.server = web->first;
        signs.page = web->second;
    }
    signs.banner = co_await _sshBanner(*gateway, settings);
    // What was seen, in short: the page itself may be long and is not needed to judge a probe.
    const auto said = [](const std::optional<QString> &sign) { return sign ? ErrorLog::clean(sign->left(60)) : QStringLiteral("-"); };
    qCInfo(logRouter).noquote() << "probe signs: upnp" << said(signs.manufacturer) << "/" << said(signs.modelName) << "server"
                                << said(signs.server) << "page" << (signs.page ? signs.page->size() : 0) << "chars, ssh"
                                << said(signs.banner);
    // A UPnP model name without a manufacturer does not count as an answer here.
    if (!signs.page && !signs.banner && !signs.manufacturer) {
        qCInfo(logRouter) << "probe: the gateway answered nothing";
        RouterInfo info;
        info.ip = gateway;
        co_return info;
    }
    const RouterInfo info = classifyRouter(*gateway, signs);
    // Indexed by the verdict's numeric value, so this list must follow the order of RouterVerdict.
    static const char *const verdicts[] = {"not found", "unsupported", "soon", "flashable", "install"};
    qCInfo(logRouter).noquote() << "probe verdict:" << verdicts[int(info.verdict)] << info.vendor.value_or(QStringLiteral("-"))
                                << info.model.value_or(QStringLiteral("-"));
    co_return info;
}
