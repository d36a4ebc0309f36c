#include "api/api.h"
#include "dev_service.h"
#include "support/run_task.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCoroNetworkReply>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
class DevServiceTest : public ::testing::Test {
protected:
    DevService service{DemoAccount::Options{2, 2, true}};
    std::unique_ptr<Api> api;

    void SetUp() override
    {
        service.start();
        api = std::make_unique<Api>(QUrl(QString::fromStdString(service.origin()) + "/api/app/v1"),
                                    QStringLiteral("00112233aabbccdd"));
    }
    void TearDown() override
    {
        api.reset();
        service.stop();
    }

    ApiError failure(QCoro::Task<Json> task)
    {
        try {
            runTask(std::move(task));
        } catch (const ApiError &e) {
            return e;
        }
        ADD_FAILURE() << "no ApiError";
        return ApiError(-1, {}, {});
    }
};
} // namespace

TEST_F(DevServiceTest, BadRequestsGetAnEnvelopeNeverACrash)
{
    const struct {
        QString path;
        Json body;
        int status;
        QString code;
    } cases[] = {
        {"/auth/phone/request", Json::object(), 400, "bad_request"},
        {"/auth/phone/request", Json{{"phone", 5}}, 400, "bad_request"},
        {"/auth/phone/verify", Json{{"phone", "+79990001122"}, {"code", "000000"}}, 400, "bad_code"},
        {"/auth/link", Json{{"link", "https://elsewhere/sub/x"}}, 404, "bad_link"},
        {"/me/nothing", Json::object(), 404, "not_found"},
        {"/devices/unbind", Json{{"id", 1}}, 401, "unauthorized"},
    };
    for (const auto &c : cases) {
        const ApiError e = failure(api->post(c.path, c.body));
        EXPECT_EQ(e.status, c.status) << c.path.toStdString();
        EXPECT_EQ(e.code, c.code) << c.path.toStdString();
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(DevServiceTest, DeviceLoginConfirmsAfterItsPollsAndExpiresAfterwards)
{
    const Json start = runTask(api->post(QStringLiteral("/auth/telegram/start")));
    const QString key = toQString(start["key"].get<std::string>());
    EXPECT_EQ(start["code"].get<std::string>().size(), 6u);
    EXPECT_FALSE(runTask(api->get(QStringLiteral("/auth/telegram/poll"), Api::Query{{"key", key}}))["done"].get<bool>());
    const Json done = runTask(api->get(QStringLiteral("/auth/telegram/poll"), Api::Query{{"key", key}}));
    EXPECT_TRUE(done["done"].get<bool>());
    EXPECT_TRUE(done["token"].is_string());
    EXPECT_EQ(failure(api->get(QStringLiteral("/auth/telegram/poll"), Api::Query{{"key", key}})).status, 410);
}

TEST_F(DevServiceTest, SignedInAccountPaysAndDownloadsItsSubscription)
{
    api->setToken(QString::fromStdString(service.newSession()));
    const Json profile = runTask(api->get(QStringLiteral("/me")));
    const QString link = toQString(profile["subscription"]["personal_link"].get<std::string>());

    const Json pay = runTask(api->post(QStringLiteral("/pay"), Json{{"tariff", "3m"}, {"devices", 2}, {"method", "sbp"}}));
    const Api::Query id{{"id", toQString(pay["payment_id"].get<std::string>())}};
    EXPECT_FALSE(runTask(api->get(QStringLiteral("/pay/status"), id))["paid"].get<bool>());
    EXPECT_TRUE(runTask(api->get(QStringLiteral("/pay/status"), id))["paid"].get<bool>());
    EXPECT_EQ(runTask(api->get(QStringLiteral("/me")))["subscription"]["days_left"], 27 + 90);

    QNetworkRequest request(QUrl(link + "?format=xray"));
    request.setRawHeader("x-hwid", "00112233aabbccdd");
    std::unique_ptr<QNetworkReply> reply(api->client().get(request));
    QCoro::waitFor(qCoro(reply.get()).waitForFinished());
    const Json profiles = Json::parse(reply->readAll().toStdString());
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[0]["remarks"], "🇳🇱 Нидерланды");
    EXPECT_EQ(service.requests().back().hwid, "00112233aabbccdd");

    runTask(api->post(QStringLiteral("/link/rotate")));
    EXPECT_NE(runTask(api->get(QStringLiteral("/me")))["subscription"]["personal_link"], link.toStdString());
}

namespace {
// One raw exchange, for requests no well-behaved client would send; the server closes.
std::string rawExchange(int port, const std::string &request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        for (std::size_t sent = 0; sent < request.size();) {
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += std::size_t(n);
        }
        const timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return answer;
}

int portOf(const std::string &origin) { return std::stoi(origin.substr(origin.rfind(':') + 1)); }
} // namespace

TEST_F(DevServiceTest, HostileRequestsGetAnEnvelopeAndLeaveTheLogReadable)
{
    const int port = portOf(service.origin());
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const struct {
        std::string request;
        std::string status;
    } cases[] = {
        {"GET /api/app/v1/servers?q=\xff\xfe HTTP/1.1\r\nHost: x\r\nX-Install-Id: \xc3\x28\r\nConnection: close\r\n\r\n", " 200 "},
        {"POST /api/app/v1/auth/link HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n{\"link\":\"x\"}", " 4"},
        {"POST /api/app/v1/auth/link HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(deep.size())
             + "\r\nConnection: close\r\n\r\n" + deep, " 400 "},
        {"POST /api/app/v1/auth/link HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(DevService::maxBodyBytes + 1)
             + "\r\nConnection: close\r\n\r\n" + std::string(DevService::maxBodyBytes + 1, ' '), " 413 "},
    };
    for (const auto &c : cases) {
        const std::string answer = rawExchange(port, c.request);
        EXPECT_NE(answer.find(c.status), std::string::npos) << answer.substr(0, 200);
        EXPECT_NE(answer.find("\"ok\":"), std::string::npos) << answer.substr(0, 200);
    }
    const std::string log = rawExchange(port, "GET /control/requests HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_NE(log.find(" 200 "), std::string::npos) << log.substr(0, 200);
    EXPECT_NE(log.find("\"install_id\":\"\xef\xbf\xbd("), std::string::npos) << log.substr(0, 400);
}
