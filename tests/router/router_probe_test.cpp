/*
 * Tests the router probe, from its pure rules up to a whole probe. Address checks, routing-table
 * parsing and vendor classification are checked against tables of cases. The SSDP search, the page
 * fetch and the SSH banner read are each run against small loopback servers defined here.
 * SsdpResponder, BannerServer and Web each bind an ephemeral port, and a test copies that port
 * into RouterProbeSettings, so no test relies on a fixed port. The last fixture runs the whole
 * probeRouter only when KL_ROUTER_NETNS is 1. It uses a netstat script whose routing table each
 * test can rewrite.
 */
#include "router/router_probe.h"
#include "support/run_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

using namespace std::chrono_literals;

namespace {
// The exact multicast search the probe must send. SsdpResponder records every datagram it
// receives, so a test can compare the search byte for byte against this text.
const QByteArray expectedSearch = "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 2\r\n"
                                  "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n\r\n";

// Answers an M-SEARCH on loopback with the given datagrams, in order.
class SsdpResponder {
public:
    // Binds an ephemeral loopback port. Each datagram received is appended to searches and then
    // answered with all of answers, each as its own datagram sent back to the sender's address and
    // port. One search therefore draws answers.size() replies in list order.
    explicit SsdpResponder(QList<QByteArray> answers)
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        // answers is captured by value, so the lambda keeps its own list after the constructor
        // returns.
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this, answers] {
            // Drains every pending datagram inside one signal, so several searches arriving
            // together are all recorded and answered.
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram search = m_socket.receiveDatagram();
                searches.append(search.data());
                for (const QByteArray &answer : answers)
                    m_socket.writeDatagram(answer, search.senderAddress(), search.senderPort());
            }
        });
    }
    quint16 port() const { return m_socket.localPort(); }
    // Payloads of the searches received, in arrival order. The SSDP test expects exactly one
    // entry.
    QList<QByteArray> searches;

private:
    QUdpSocket m_socket;
};

// Greets every connection with `greeting` (nothing when empty).
class BannerServer {
public:
    // Listens on an ephemeral port of address, which is loopback unless given, and writes greeting
    // to every accepted socket. With an empty greeting the client is accepted but hears nothing,
    // which is the silent-server case.
    BannerServer(QByteArray greeting, QHostAddress address = QHostAddress::LocalHost)
    {
        m_server.listen(address, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, greeting] {
            // Accepted sockets are not deleted here. They stay open while the server exists, so
            // the client sees a live connection rather than a close.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                if (!greeting.isEmpty())
                    socket->write(greeting);
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

// A web server on a thread of its own: one page for every path.
template <typename Server>
class Web {
public:
    // Forwards args to the Server constructor (the certificate and key paths for SSLServer) and
    // routes every GET path to page. It then binds an ephemeral port on host and listens on its
    // own thread. The sleep loop keeps the constructor from returning until the server runs, so a
    // test's first request is not refused.
    template <typename... Args>
    Web(const std::string &host, std::function<void(const httplib::Request &, httplib::Response &)> page, Args &&...args)
        : m_server(std::forward<Args>(args)...)
    {
        m_server.Get(".*", page);
        // Binding before the thread starts makes the port known synchronously, so port() is ready
        // as soon as the constructor returns.
        m_port = m_server.bind_to_any_port(host);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    // stop() makes listen_after_bind return on the server thread, which lets join finish instead
    // of blocking forever.
    ~Web()
    {
        m_server.stop();
        m_thread.join();
    }
    quint16 port() const { return quint16(m_port); }

private:
    // Declared before m_thread, so it is constructed before the thread that uses it starts, and it
    // is destroyed only after the destructor has joined that thread.
    Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// A self-signed certificate for "router", made for the run.
struct SelfSigned {
    // Deleted together with its files when the struct is destroyed, so the certificate lasts
    // exactly as long as the test's SelfSigned object.
    QTemporaryDir dir;
    // Initialised after dir because of declaration order, so both paths point inside the temporary
    // directory.
    std::string cert = dir.filePath(QStringLiteral("cert.pem")).toStdString();
    std::string key = dir.filePath(QStringLiteral("key.pem")).toStdString();
    // Runs the openssl command synchronously. It writes an unencrypted prime256v1 key and a
    // one-day self-signed certificate whose subject CN is router, at the two paths above.
    SelfSigned()
    {
        QProcess::execute(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                           QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                           QStringLiteral("-keyout"), QString::fromStdString(key), QStringLiteral("-out"),
                           QString::fromStdString(cert), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=router")});
    }
};

// Default probe settings with the wait shortened to 400 ms, which keeps the silent and not-found
// cases quick.
RouterProbeSettings quick()
{
    RouterProbeSettings settings;
    settings.wait = 400ms;
    return settings;
}

QUrl local(quint16 port, const char *scheme = "http")
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/").arg(QLatin1String(scheme)).arg(port));
}

// Turns a nullable C string into an optional QString, so table rows can write nullptr for an
// expected absence.
std::optional<QString> text(const char *value) { return value ? std::optional(QString::fromUtf8(value)) : std::nullopt; }
} // namespace

TEST(RouterRules, HomeAddressesAndTheRoutingTable)
{
    const struct {
        const char *address;
        bool home;
    } addresses[] = {
        {"10.0.0.1", true},       {"192.168.1.1", true},   {"172.16.0.1", true},  {"172.31.255.254", true},
        {"172.15.0.1", false},    {"172.32.0.1", false},   {"172.19.0.1", false}, {"100.64.0.1", false},
        {"8.8.8.8", false},       {"169.254.1.1", false},  {"192.169.1.1", false}, {"10.0.0", false},
        {"10.0.0.1\n", false},    {"fe80::1", false},      {"", false},
    };
    for (const auto &a : addresses)
        EXPECT_EQ(_homeIp(QString::fromUtf8(a.address)), a.home) << a.address;

    const struct {
        const char *table;
        const char *gateway;
    } tables[] = {
        {"Routing tables\n\nInternet:\nDestination        Gateway            Flags        Netif Expire\n"
         "default            link#23            UCSg         utun4\n"
         "default            10.8.0.1           UGScg        utun3\n"
         "default            192.168.1.1        UGScIg         en0\n"
         "127                127.0.0.1          UCS            lo0\n",
         "192.168.1.1"},
        {"default 172.19.0.1 UGSc utun123\r\ndefault 172.19.0.2 UGSc en0\r\ndefault 10.1.1.1 UGSc en1", "10.1.1.1"},
        {"default 192.168.1.1 UGSc\ndefault   100.64.0.1   UGSc   en0\ndefault 5.6.7.8 UGSc en0", nullptr},
        {"Internet6:\ndefault fe80::1%en0 UGcg en0\n", nullptr},
        {"", nullptr},
        {"  default\t192.168.0.1\tUGSc\ten0  ", "192.168.0.1"},
    };
    for (const auto &t : tables)
        EXPECT_EQ(gatewayFromMac(QString::fromUtf8(t.table)), text(t.gateway)) << t.table;
}

TEST(RouterRules, ClassificationAndNames)
{
    // Builds RouterSigns from five nullable strings, in the order manufacturer, model, server
    // header, page and SSH banner.
    const auto signs = [](const char *manufacturer, const char *model, const char *server, const char *page, const char *banner) {
        return RouterSigns{text(manufacturer), text(model), text(server), text(page), text(banner)};
    };
    // Each row gives the signs and the expected verdict, vendor, model, display name and guide
    // link. Whitespace-only fields and a blank title count as absent. The name is empty when
    // neither vendor nor model is known. Otherwise it is the model alone when the model already
    // starts with the vendor, the vendor alone when there is no model, and both joined by a space
    // in every other row.
    const struct {
        RouterSigns signs;
        RouterVerdict verdict;
        const char *vendor;
        const char *model;
        const char *name;
        const char *guide;
    } cases[] = {
        {signs(nullptr, nullptr, nullptr, "<html><title>OpenWrt 23.05</title>LuCI</html>", nullptr),
         RouterVerdict::install, "OpenWrt", "OpenWrt 23.05", "OpenWrt 23.05", nullptr},
        {signs("GL.iNet", "GL-MT3000", nullptr, nullptr, nullptr), RouterVerdict::install, "GL.iNet", "GL-MT3000", "GL.iNet GL-MT3000", nullptr},
        {signs(nullptr, nullptr, nullptr, "<title>Web</title>Welcome to KEENETIC", nullptr), RouterVerdict::soon, "Keenetic", "Web", "Keenetic Web", nullptr},
        {signs(nullptr, nullptr, nullptr, "TP-Link and keenetic", nullptr), RouterVerdict::soon, "Keenetic", nullptr, "Keenetic", nullptr},
        {signs("Keenetic Ltd.", nullptr, nullptr, nullptr, nullptr), RouterVerdict::unsupported, "Keenetic Ltd.", nullptr, "Keenetic Ltd.", nullptr},
        {signs(nullptr, nullptr, nullptr, "<title>Xiaomi Router</title>miwifi ax3000t", nullptr),
         RouterVerdict::flashable, "Xiaomi", "Xiaomi AX3000T", "Xiaomi AX3000T", "https://openwrt.org/inbox/toh/xiaomi/ax3000t"},
        {signs(nullptr, nullptr, "cudy-httpd", nullptr, "SSH-2.0-dropbear TR3000"),
         RouterVerdict::flashable, "Cudy", "Cudy TR3000", "Cudy TR3000", "https://openwrt.org/toh/cudy/tr3000"},
        {signs(nullptr, nullptr, nullptr, nullptr, "SSH-2.0-dropbear_2022.83"), RouterVerdict::unsupported, nullptr, nullptr, "", nullptr},
        {signs("  ", " ", nullptr, "<title> </title>", nullptr), RouterVerdict::unsupported, nullptr, nullptr, "", nullptr},
        {signs("ASUS", "RT-AX58U", nullptr, nullptr, nullptr), RouterVerdict::unsupported, "ASUS", "RT-AX58U", "ASUS RT-AX58U", nullptr},
        {signs("Xiaomi", "xiaomi 4A Gigabit", nullptr, nullptr, nullptr), RouterVerdict::flashable, "Xiaomi",
         "Xiaomi Mi Router 4A Gigabit", "Xiaomi Mi Router 4A Gigabit", "https://openwrt.org/toh/xiaomi/xiaomi_mi_router_4a_gigabit_edition"},
    };
    for (const auto &c : cases) {
        const RouterInfo info = classifyRouter(QStringLiteral("192.168.1.1"), c.signs);
        // Labels a failing row by its page, else its manufacturer, else its banner, else a
        // question mark.
        const std::string label = c.signs.page.value_or(c.signs.manufacturer.value_or(c.signs.banner.value_or("?"))).toStdString();
        EXPECT_EQ(info.ip, std::optional(QStringLiteral("192.168.1.1"))) << label;
        EXPECT_EQ(info.verdict, c.verdict) << label;
        EXPECT_EQ(info.vendor, text(c.vendor)) << label;
        EXPECT_EQ(info.model, text(c.model)) << label;
        EXPECT_EQ(info.name(), QString::fromUtf8(c.name)) << label;
        EXPECT_EQ(info.guideUrl, text(c.guide)) << label;
    }
    // The tag is matched regardless of case and may carry attributes. Its text comes back trimmed,
    // and absent input stays absent.
    EXPECT_EQ(_title(QStringLiteral("<TITLE lang=ru> Роутер </TITLE>")), QStringLiteral("Роутер"));
    EXPECT_EQ(_title(std::nullopt), std::nullopt);
    EXPECT_EQ(_xmlTag(QStringLiteral("<root><modelName>AX3000T</modelName></root>"), QStringLiteral("modelName")), QStringLiteral("AX3000T"));
    // A self-closing tag has no text between an opening and a closing tag, so the result is
    // nullopt.
    EXPECT_EQ(_xmlTag(QStringLiteral("<manufacturer/>"), QStringLiteral("manufacturer")), std::nullopt);
}

TEST(RouterSearch, TheFirstAnswerWithALocationCounts)
{
    // Four replies to one search. The first two are skipped: a datagram that is not an HTTP
    // answer, and an answer with no LOCATION. The third is taken despite its upper-case header and
    // padded value. The fourth, arriving later, is ignored. The result is the LOCATION host as the
    // address, together with the full URL.
    SsdpResponder responder({QByteArray("\xff\xfe garbage"), QByteArray("HTTP/1.1 200 OK\r\nST: upnp:rootdevice\r\n\r\n"),
                             QByteArray("HTTP/1.1 200 OK\r\nLOCATION:   http://10.0.0.1:5000/rootDesc.xml\r\n\r\n"),
                             QByteArray("HTTP/1.1 200 OK\r\nLocation: http://10.0.0.9/other.xml\r\n\r\n")});
    RouterProbeSettings settings = quick();
    // Pointing the multicast group at loopback delivers the search straight to the responder.
    settings.ssdpGroup = QHostAddress::LocalHost;
    settings.ssdpPort = responder.port();
    const auto found = runTask(_ssdp(settings));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(found->second, QUrl(QStringLiteral("http://10.0.0.1:5000/rootDesc.xml")));
    // One search within the wait, with no repeat.
    ASSERT_EQ(responder.searches.size(), 1);
    EXPECT_EQ(responder.searches[0], expectedSearch);

    // Neither a NOTIFY nor a LOCATION holding only a path (no host to take an address from)
    // counts. Both end in nullopt once the wait runs out.
    SsdpResponder silent({QByteArray("NOTIFY * HTTP/1.1\r\n\r\n")});
    settings.ssdpPort = silent.port();
    EXPECT_EQ(runTask(_ssdp(settings)), std::nullopt);
    SsdpResponder hostless({QByteArray("HTTP/1.1 200 OK\r\nlocation: /rootDesc.xml\r\n\r\n")});
    settings.ssdpPort = hostless.port();
    EXPECT_EQ(runTask(_ssdp(settings)), std::nullopt);
}

TEST(RouterSearch, PagesAreCutReadLenientlyAndSelfSignedOnlyForTheirHost)
{
    Web<httplib::Server> huge("127.0.0.1", [](const httplib::Request &, httplib::Response &response) {
        response.set_header("Server", "lighttpd/1.4");
        // A body of 10 << 20 = 10,485,760 bytes. _get must stop reading once past routerPageBytes,
        // with less than 1 MiB of overshoot, and still report the Server header.
        response.set_content(std::string(10 << 20, 'a'), "text/html");
    });
    const auto cut = runTask(_get(local(huge.port()), 3s));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->first, QStringLiteral("lighttpd/1.4"));
    EXPECT_GT(cut->second.size(), routerPageBytes);
    EXPECT_LT(cut->second.size(), routerPageBytes + 1024 * 1024);

    // Neither a 500 status nor a binary content type stops the read. Each of the three invalid
    // UTF-8 bytes comes back as U+FFFD.
    Web<httplib::Server> binary("127.0.0.1", [](const httplib::Request &, httplib::Response &response) {
        response.status = 500;
        response.set_content(std::string("<title>\xff\xfe\x80</title>"), "application/octet-stream");
    });
    const auto odd = runTask(_get(local(binary.port()), 3s));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->first, std::nullopt); // httplib sends no server header of its own
    EXPECT_EQ(odd->second, QStringLiteral("<title>\uFFFD\uFFFD\uFFFD</title>"));

    SelfSigned certificate;
    // Served with the certificate made just above, on the host being fetched. The page must still
    // be read despite the self-signed certificate.
    Web<httplib::SSLServer> secure("127.0.0.1", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("<title>Keenetic</title>", "text/html");
    }, certificate.cert.c_str(), certificate.key.c_str());
    const auto page = runTask(_get(local(secure.port(), "https"), 3s));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->second, QStringLiteral("<title>Keenetic</title>"));

    Web<httplib::Server> silent("127.0.0.1", [](const httplib::Request &, httplib::Response &response) {
        // Sleeps 1.5 s, past the 300 ms limit, so _get gives up and returns nullopt.
        std::this_thread::sleep_for(1500ms);
        response.set_content("late", "text/plain");
    });
    EXPECT_EQ(runTask(_get(local(silent.port()), 300ms)), std::nullopt);
    // One limit for the whole page, however slowly it trickles in.
    Web<httplib::Server> trickle("127.0.0.1", [](const httplib::Request &, httplib::Response &response) {
        // Sends an 8-byte chunk every 100 ms without end. Returning the write result keeps the
        // provider running for as long as the client reads.
        response.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink &sink) {
            std::this_thread::sleep_for(100ms);
            return sink.write("<!-- -->", 8);
        });
    });
    QElapsedTimer clock;
    clock.start();
    // Bytes keep arriving, so only a limit on the whole transfer can end this fetch. Finishing in
    // under 3 s shows the 500 ms limit applies to the page as a whole.
    EXPECT_EQ(runTask(_get(local(trickle.port()), 500ms)), std::nullopt);
    EXPECT_LT(clock.elapsed(), 3000);

    // Redirects stay on the router's own host.
    std::atomic<int> elsewhereAsked = 0;
    Web<httplib::Server> elsewhere("127.0.0.2", [&](const httplib::Request &, httplib::Response &response) {
        ++elsewhereAsked;
        response.set_content("<title>Elsewhere</title>", "text/html");
    });
    const std::string away = "http://127.0.0.2:" + std::to_string(elsewhere.port()) + "/";
    // The path / redirects to /here on the same host, and _get follows that redirect. Any other
    // path redirects to the other host.
    Web<httplib::Server> moved("127.0.0.1", [&](const httplib::Request &request, httplib::Response &response) {
        if (request.path == "/here")
            response.set_content("<title>Here</title>", "text/html");
        else
            response.set_redirect(request.path == "/" ? "/here" : away);
    });
    const auto followed = runTask(_get(local(moved.port()), 3s));
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->second, QStringLiteral("<title>Here</title>"));
    QUrl offHost = local(moved.port());
    offHost.setPath(QStringLiteral("/away"));
    // /away redirects off the host. _get returns nullopt without ever contacting that host, as
    // elsewhereAsked staying 0 confirms.
    EXPECT_EQ(runTask(_get(offHost, 3s)), std::nullopt);
    EXPECT_EQ(elsewhereAsked, 0);

    // Binding and then closing yields a port with no listener, so the fetch meets a refused
    // connection instead of a timeout.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 refused = closed.serverPort();
    closed.close();
    EXPECT_EQ(runTask(_get(local(refused), 300ms)), std::nullopt);
}

TEST(RouterSearch, TheSshGreetingIsItsFirstLine)
{
    // The banner is the greeting up to its first CR LF, or all of it when no line end comes. A
    // server that never speaks yields nullopt once the wait ends.
    const struct {
        QByteArray greeting;
        const char *banner;
    } cases[] = {
        {"SSH-2.0-dropbear_2022.83\r\n", "SSH-2.0-dropbear_2022.83"},
        {"SSH-2.0-OpenSSH_9.2p1 Debian\r\nmore", "SSH-2.0-OpenSSH_9.2p1 Debian"},
        {"SSH-2.0-NoNewline", "SSH-2.0-NoNewline"},
        {"", nullptr}, // never speaks
    };
    for (const auto &c : cases) {
        // A fresh server for each row, with sshPort pointing _sshBanner at it.
        BannerServer server(c.greeting);
        RouterProbeSettings settings = quick();
        settings.sshPort = server.port();
        EXPECT_EQ(runTask(_sshBanner(QStringLiteral("127.0.0.1"), settings)), text(c.banner)) << c.greeting.constData();
    }
}

// The whole probe against a router on 10.77.0.1, in a network namespace of the test's own
// (the ctest entry runs this binary under "unshare -n" with that address on its loopback).
class RouterProbeInNamespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("KL_ROUTER_NETNS") != QStringLiteral("1"))
            GTEST_SKIP() << "needs its own network namespace";
        QFile netstat(dir.filePath(QStringLiteral("netstat")));
        netstat.open(QIODevice::WriteOnly);
        // Using $(dirname "$0") finds the routes file next to the script, wherever the temporary
        // directory was created.
        netstat.write("#!/bin/sh\ncat \"$(dirname \"$0\")/routes\"\n");
        netstat.close();
        // Owner read, write and execute are enough for the probe, running as the same user, to
        // execute the script.
        netstat.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        settings.netstat = netstat.fileName();
        settings.ssdpGroup = QHostAddress::LocalHost;
        routes("Destination Gateway Flags Netif\ndefault 172.19.0.1 UGSc utun123\ndefault 10.77.0.1 UGScg en0\n");
    }
    // Overwrites the routes file. The file is closed when it goes out of scope, so the table is
    // complete before the probe runs the script.
    void routes(const QByteArray &table)
    {
        QFile file(dir.filePath(QStringLiteral("routes")));
        file.open(QIODevice::WriteOnly);
        file.write(table);
    }
    QTemporaryDir dir;
    RouterProbeSettings settings = quick();
    // The address the namespace gives its loopback. Servers bound to it are the router the probe
    // reaches.
    const QHostAddress router{QStringLiteral("10.77.0.1")};
};

TEST_F(RouterProbeInNamespace, AnOpenWrtRouterWithItsDescriptionIsInstallable)
{
    // The router's HTTP server serves the description at /rootDesc.xml and a page with a title at
    // every other path. The SSDP answer points at that description on the router itself, so its
    // manufacturer and model decide both the name and the install verdict.
    Web<httplib::Server> web("10.77.0.1", [](const httplib::Request &request, httplib::Response &response) {
        if (request.path == "/rootDesc.xml")
            response.set_content("<root><device><manufacturer>GL.iNet</manufacturer><modelName>GL-MT3000</modelName></device></root>", "text/xml");
        else
            response.set_content("<html><title>LuCI</title></html>", "text/html");
    });
    SsdpResponder ssdp({"HTTP/1.1 200 OK\r\nLOCATION: http://10.77.0.1:" + QByteArray::number(web.port()) + "/rootDesc.xml\r\n\r\n"});
    // SSH answers on the router's own address, the same gateway the probe reads from the routing
    // table.
    BannerServer ssh("SSH-2.0-dropbear\r\n", router);
    settings.ssdpPort = ssdp.port();
    settings.httpPort = web.port();
    settings.sshPort = ssh.port();
    const RouterInfo info = runTask(probeRouter(settings));
    EXPECT_EQ(info.verdict, RouterVerdict::install);
    EXPECT_EQ(info.ip, QStringLiteral("10.77.0.1"));
    EXPECT_EQ(info.name(), QStringLiteral("GL.iNet GL-MT3000"));
}

TEST_F(RouterProbeInNamespace, AnHttpsOnlyRouterIsReadAndAnotherHostsDescriptionIsNot)
{
    SelfSigned certificate;
    Web<httplib::SSLServer> secure("10.77.0.1", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("<title>Keenetic Giga</title>", "text/html");
    }, certificate.cert.c_str(), certificate.key.c_str());
    Web<httplib::Server> elsewhere("127.0.0.1", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("<root><manufacturer>GL.iNet</manufacturer></root>", "text/xml");
    });
    SsdpResponder ssdp({"HTTP/1.1 200 OK\r\nLOCATION: http://127.0.0.1:" + QByteArray::number(elsewhere.port()) + "/d.xml\r\n\r\n"});
    settings.ssdpPort = ssdp.port();
    settings.httpPort = 1; // nothing there
    settings.httpsPort = secure.port();
    settings.sshPort = 1;
    const RouterInfo info = runTask(probeRouter(settings));
    EXPECT_EQ(info.verdict, RouterVerdict::soon);
    EXPECT_EQ(info.name(), QStringLiteral("Keenetic Giga"));
}

TEST_F(RouterProbeInNamespace, SilenceOrNoHomeGatewayIsNotFound)
{
    // With every port closed, the gateway found in the table is still reported as the address, but
    // with the notFound verdict.
    settings.httpPort = settings.httpsPort = settings.sshPort = settings.ssdpPort = 1;
    RouterInfo info = runTask(probeRouter(settings));
    EXPECT_EQ(info.verdict, RouterVerdict::notFound);
    EXPECT_EQ(info.ip, QStringLiteral("10.77.0.1"));

    // The only home gateway in this table has no interface, and the other gateway is not a home
    // address. Like a netstat path that does not exist, it gives an empty RouterInfo with no
    // address at all.
    routes("default 100.64.0.1 UGSc en0\ndefault 10.77.0.1 UGSc\n");
    info = runTask(probeRouter(settings));
    EXPECT_EQ(info, RouterInfo{});
    settings.netstat = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(runTask(probeRouter(settings)), RouterInfo{});
}
