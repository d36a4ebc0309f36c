/*
 * Tests the Api client against a loopback HTTP server whose handler replies from the fixture's
 * current answer and delay. The tests cover: success judged only by "ok"; failures mapped to
 * ApiError codes and messages; the unauthorized callback; headers and query encoding; timeouts and
 * network errors; the redirect origin rule; size and depth limits; and ending in-flight exchanges
 * at shutdown.
 */
#include "api/api.h"
#include "app/errors.h"
#include "app/http.h"
#include "support/loopback_server.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace {
struct Answer {
    int status;
    std::string body;
};

// The handler reads answer and delayMs on each request, so a test can change them after
// construction and before calling the Api.
struct ApiFixture {
    Answer answer{200, R"({"ok":true})"};
    int delayMs = 0;
    LoopbackServer server{[this](const httplib::Request &, httplib::Response &response) {
        // Sleeps on the server's side to make the answer slow.
        if (delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
    }};
    // Declared after the server so it goes first: an open keep-alive connection stalls stop().
    Api api{QUrl(QString::fromStdString(server.origin()) + "/api/app/v1"), QStringLiteral("0123456789abcdef")};
};

// Returns the ApiError thrown by a GET of /me. Any other exception propagates. If nothing is
// thrown it records a failure and returns a dummy error, so the caller's checks fail visibly too.
ApiError expectApiError(Api &api)
{
    try {
        runTask(api.get(QStringLiteral("/me")));
    } catch (const ApiError &e) {
        return e;
    }
    ADD_FAILURE() << "no ApiError";
    return ApiError(-1, {}, {});
}
} // namespace

TEST(Api, SuccessIsDecidedByOkAloneWhateverTheStatus)
{
    ApiFixture f;
    // A 500 status with "ok":true still yields the result.
    f.answer = {500, R"({"ok":true,"value":7})"};
    const Json result = runTask(f.api.get(QStringLiteral("/me")));
    EXPECT_EQ(result["value"], 7);
}

TEST(Api, FailureAnswersBecomeApiErrors)
{
    // Two different fallbacks: the first for a readable failure without a usable message, the
    // second for an answer that cannot be read at all (code bad_response).
    const QString fallback = QStringLiteral("Что-то пошло не так, попробуйте ещё раз");
    const QString bad = QStringLiteral("Что-то пошло не так. Попробуйте ещё раз");
    struct Case {
        int status;
        std::string body;
        QString code;
        QString message;
    } cases[] = {
        {200, R"({"ok":false,"message":"Нет доступа"})", "error", "Нет доступа"},
        {200, R"({"ok":"true"})", "error", fallback},
        {402, R"({"error":42,"message":null})", "42", fallback},
        {401, R"({"error":"unauthorized","message":"  "})", "unauthorized", fallback}, // no blank toast
        {409, R"({"ok":false,"error":"busy","message":{"a":1}})", "busy", R"({"a":1})"},
        {200, "[1,2]", "bad_response", bad},
        {200, "null", "bad_response", bad},
        {502, "<html>Bad gateway</html>", "bad_response", bad},
        {200, "{\"ok\":true,\"x\":\"\xff\"}", "bad_response", bad},
        {200, "", "bad_response", bad},
    };
    for (const Case &c : cases) {
        // Every case gets a fresh server and client, so no state carries between cases.
        ApiFixture f;
        f.answer = {c.status, c.body};
        const ApiError e = expectApiError(f.api);
        EXPECT_EQ(e.status, c.status) << c.body;
        EXPECT_EQ(e.code, c.code) << c.body;
        EXPECT_EQ(e.message(), c.message) << c.body;
        EXPECT_STREQ(e.what(), c.message.toStdString().c_str());
    }
}

// The callback needs three things together: a token, a 401 status and a JSON failure body. An HTML
// 401 page never triggers it.
TEST(Api, UnauthorizedRunsTheCallbackOnlyForAJsonFailureWhileSignedIn)
{
    struct Case {
        std::string body;
        bool signedIn;
        bool callbackRuns;
    } cases[] = {
        {R"({"ok":false,"error":"unauthorized"})", true, true},
        {R"({"ok":false,"error":"unauthorized"})", false, false},
        {"<html>401</html>", true, false},
    };
    for (const Case &c : cases) {
        ApiFixture f;
        f.answer = {401, c.body};
        if (c.signedIn)
            f.api.setToken(QStringLiteral("t"));
        bool ran = false;
        f.api.setOnUnauthorized([&] { ran = true; });
        const ApiError e = expectApiError(f.api);
        EXPECT_EQ(e.status, 401);
        EXPECT_EQ(ran, c.callbackRuns) << c.body;
    }
}

TEST(Api, HeadersCarryTheInstallIdAndTheTokenOfTheMomentOnly)
{
    ApiFixture f;
    runTask(f.api.get(QStringLiteral("/servers")));
    httplib::Request r = f.server.lastRequest();
    EXPECT_EQ(r.get_header_value("X-Install-Id"), "0123456789abcdef");
    EXPECT_EQ(r.get_header_value("Accept"), "application/json");
    EXPECT_EQ(r.get_header_value("Content-Type"), "application/json");
    // Before setToken the request carries no Authorization header at all.
    EXPECT_FALSE(r.has_header("Authorization"));

    f.api.setToken(QStringLiteral("abc"));
    runTask(f.api.post(QStringLiteral("/auth/logout")));
    r = f.server.lastRequest();
    EXPECT_EQ(r.get_header_value("Authorization"), "Bearer abc");
    // A POST without a body sends an empty JSON object.
    EXPECT_EQ(r.body, "{}");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/app/v1/auth/logout");
}

TEST(Api, QueryIsEncodedAndLeftOutWhenNotGiven)
{
    ApiFixture f;
    runTask(f.api.get(QStringLiteral("/me")));
    EXPECT_TRUE(f.server.lastRequest().params.empty());
    // With no query, the target has no '?' at all.
    EXPECT_EQ(f.server.lastRequest().target, "/api/app/v1/me");

    runTask(f.api.get(QStringLiteral("/pay/status"), Api::Query{{"id", "a b&c=+д"}}));
    // A space, '&', '=', '+' and Cyrillic all survive the round trip, which shows the value was
    // percent-encoded.
    EXPECT_EQ(f.server.lastRequest().get_param_value("id"), "a b&c=+д");

    runTask(f.api.post(QStringLiteral("/auth/link"), Json{{"link", "https://x/y"}}));
    EXPECT_EQ(f.server.lastRequest().body, R"({"link":"https://x/y"})");
}

TEST(Api, SlowAnswerFailsWithTimeout)
{
    ApiFixture f;
    f.delayMs = 1500;
    // A 200 ms limit against a 1500 ms server delay must end in TimeoutError.
    EXPECT_THROW(runTask(f.api.post(QStringLiteral("/support/chat"), Json::object(), std::chrono::milliseconds(200))),
                 TimeoutError);
}

TEST(Api, UnreachableServiceFailsWithNetworkError)
{
    // Nothing is expected to answer on this local port, so the connection fails.
    Api api(QUrl(QStringLiteral("http://127.0.0.1:9/api/app/v1")), QStringLiteral("0123456789abcdef"));
    EXPECT_THROW(runTask(api.get(QStringLiteral("/me"))), NetworkError);
}

// /me redirects to a second server's origin, while /config redirects to /servers on the same
// origin.
TEST(Api, TheTokenNeverFollowsARedirectToAnotherOrigin)
{
    LoopbackServer elsewhere([](const httplib::Request &, httplib::Response &response) {
        response.set_content(R"({"ok":true,"stolen":true})", "application/json");
    });
    LoopbackServer redirecting([&](const httplib::Request &request, httplib::Response &response) {
        if (request.path == "/api/app/v1/servers")
            return response.set_content(R"({"ok":true})", "application/json");
        const bool away = request.path == "/api/app/v1/me";
        response.status = 302;
        response.set_header("Location", away ? elsewhere.origin() + "/steal" : "/api/app/v1/servers");
    });
    Api api(QUrl(QString::fromStdString(redirecting.origin()) + "/api/app/v1"), QStringLiteral("0123456789abcdef"));
    api.setToken(QStringLiteral("secret"));

    EXPECT_THROW(runTask(api.get(QStringLiteral("/me"))), NetworkError);
    // The other server must never have received a request, so the token never left the origin.
    EXPECT_TRUE(elsewhere.lastRequest().path.empty()) << "the other origin was asked";
    // A redirect within the service's own origin is still followed.
    runTask(api.get(QStringLiteral("/config")));
    EXPECT_EQ(redirecting.lastRequest().path, "/api/app/v1/servers");
    // The followed same-origin redirect still carries the bearer token.
    EXPECT_EQ(redirecting.lastRequest().get_header_value("Authorization"), "Bearer secret");
}

TEST(Api, HostileAnswersFailCleanly)
{
    struct Case {
        std::string body;
        bool network; // else ApiError "bad_response"
    } cases[] = {
        {std::string(200'000, '[') + std::string(200'000, ']'), false},
        {"{\"ok\":true,\"a\":" + std::string(Api::maxAnswerBytes, ' ') + "1}", true},
    };
    for (const Case &c : cases) {
        ApiFixture f;
        f.answer = {200, c.body};
        if (c.network) {
            EXPECT_THROW(runTask(f.api.get(QStringLiteral("/me"))), NetworkError);
        } else {
            EXPECT_EQ(expectApiError(f.api).code, QStringLiteral("bad_response"));
        }
    }
}

TEST(Api, AnswerJustUnderTheCapIsRead)
{
    ApiFixture f;
    const std::string head = R"({"ok":true,"pad":")";
    // The head, the padding and the closing two characters add up to exactly maxAnswerBytes, and
    // that answer is still accepted.
    f.answer = {200, head + std::string(Api::maxAnswerBytes - head.size() - 2, 'x') + "\"}"};
    EXPECT_EQ(runTask(f.api.get(QStringLiteral("/me")))["pad"].get<std::string>().size(),
              Api::maxAnswerBytes - head.size() - 2);
}

TEST(Api, ExchangesEndedAtShutdownResumeTheirWaitingCodeAtOnce)
{
    ApiFixture f;
    f.delayMs = 1500; // still in flight when its owner goes
    std::exception_ptr outcome;
    bool ended = false;
    // The coroutine starts at once and suspends at the GET; it records how the call ended through
    // the references it was given.
    auto waiting = [](Api &api, std::exception_ptr &outcome, bool &ended) -> QCoro::Task<> {
        try {
            co_await api.get(QStringLiteral("/me"));
        } catch (...) {
            outcome = std::current_exception();
        }
        ended = true;
    }(f.api, outcome, ended);
    QElapsedTimer sent;
    sent.start();
    // Pumps events for up to a second until the server has the request, so the exchange is truly
    // in flight.
    while (f.server.lastRequest().path.empty() && sent.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // endExchanges reports how many exchanges it ended. The waiting coroutine resumes inside this
    // call with ShutdownError, and a second call finds nothing left.
    EXPECT_EQ(endExchanges(f.api.client()), 1);
    EXPECT_TRUE(ended) << "resumed within the call, not left waiting";
    EXPECT_THROW(std::rethrow_exception(outcome), ShutdownError);
    EXPECT_EQ(endExchanges(f.api.client()), 0);
}
