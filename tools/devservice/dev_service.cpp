/*
 * Runs a loopback HTTP server (cpp-httplib) that answers the app's API under /api/app/v1,
 * personal-link subscriptions, geo files, small HTML pages and what-is-my-IP paths, plus /control
 * endpoints that steer it. Each client-facing route first records the request, then looks for a
 * Fault on its exact path that can delay the answer, replace it, or both, before the normal answer
 * is built. API handlers run under m_mutex against the DemoAccount, and a ServiceFailure or JSON
 * exception becomes an {"ok":false,"error","message"} envelope. start() binds, creates the
 * account, registers routes and listens on its own thread; stop() ends pending fault delays
 * through a shared condition variable before stopping the server and joining that thread. The
 * /control routes are neither recorded nor subject to faults.
 */
#include "dev_service.h"

#include "app/json_depth.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>

namespace {
using Json = DevService::Json;
// Used both to build every api() route path and by the error handler to decide which failures get
// the envelope.
const std::string apiPrefix = "/api/app/v1";

void sendJson(httplib::Response &response, int status, const Json &body)
{
    response.status = status;
    // Recorded headers and queries may hold any bytes: never fail on them.
    response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
}

// Wraps a ServiceFailure in the API envelope; the HTTP status is the failure's own, so 401, 404
// and 410 reach the client as such.
void sendFailure(httplib::Response &response, const ServiceFailure &failure)
{
    sendJson(response, failure.status,
             {{"ok", false}, {"error", failure.error}, {"message", failure.message}});
}

// Accepts only a present, string, non-empty member; a missing key, a number or "" each throw a 400
// bad_request naming the key, which the api() wrapper turns into the envelope.
std::string requiredText(const Json &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string() || it->get<std::string>().empty())
        throw ServiceFailure{400, "bad_request", std::string("В запросе нет поля «") + key + "»"};
    return it->get<std::string>();
}

// rfind(prefix, 0) == 0 is a starts-with test, and the prefix match is case-sensitive. Without the
// header, or with another scheme, the token is empty and is what isSession receives.
std::string bearer(const httplib::Request &request)
{
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

// The title appears twice, as the document title and as the heading; the body is inserted as
// given.
std::string page(const std::string &title, const std::string &body)
{
    return "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" + title
        + "</title></head><body style=\"font-family:sans-serif;background:#04050D;color:#fff\"><h1>"
        + title + "</h1>" + body + "</body></html>";
}

// Stand-ins for the geo data files: fixed content, well above the client's size floor.
std::string geoFile(const std::string &name)
{
    // Deterministic output: the same name always yields the same bytes, so repeated downloads
    // compare equal.
    std::string data = "KLGEO " + name + "\n";
    // Pads with the lowercase alphabet indexed by the current length up to 8192 bytes; "KLGEO
    // geoip-lite.dat\n" is 21 bytes, so the first padding byte is 'a' + 21 % 26 = 'v'.
    while (data.size() < 8192)
        data += static_cast<char>('a' + data.size() % 26);
    return data;
}
} // namespace

// Process-wide wake-up shared by every DevService: fault delays wait on cv, and stop() sets
// stopping and notifies so a pending delay ends at once instead of holding a server thread until
// it runs out. Being static, one instance's start() clears stopping for all instances.
struct DevServiceWake {
    std::mutex mutex;
    std::condition_variable cv;
    bool stopping = false;
};

static DevServiceWake &wake()
{
    // Function-local static, initialised once on first use even when several threads reach it
    // together.
    static DevServiceWake w;
    return w;
}

// Only keeps the options; the server and account are created in start(), so newSession() and
// confirmPendingLogins() need start() first.
DevService::DevService(DemoAccount::Options options) : m_options(options) {}

DevService::~DevService() { stop(); }

// Built from m_port, so it names the real port only after start() has bound; before that it ends
// in ":0".
std::string DevService::origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }

int DevService::start(int port)
{
    // A new server for each start; stop() resets it, which lets start() follow stop().
    m_server = std::make_unique<httplib::Server>();
    // An idle kept-alive connection holds stop() up to this long.
    m_server->set_keep_alive_timeout(1);
    // Port 0 lets the library pick a free port and return it; an explicit port is kept only if
    // binding succeeds and is otherwise -1, so the check below covers both failures.
    m_port = port == 0 ? m_server->bind_to_any_port("127.0.0.1") : (m_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port <= 0)
        throw std::runtime_error("devservice: cannot bind 127.0.0.1:" + std::to_string(port));
    m_account = std::make_unique<DemoAccount>(origin(), m_options);
    {
        // Clears the flag a previous stop() left set; otherwise every later fault delay would
        // return immediately.
        std::lock_guard lock(wake().mutex);
        wake().stopping = false;
    }
    // Routes and handlers are registered before the listening thread starts.
    routes();
    // listen_after_bind blocks on this thread, serving until m_server->stop().
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // start() returns only once the server reports running, so a caller may send requests
    // immediately.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

void DevService::stop()
{
    // A second stop(), or the destructor after stop(), returns here because m_server has been
    // reset.
    if (!m_server)
        return;
    {
        // The flag is set under the mutex and then notified, so a delayed handler either sees it
        // before waiting or is woken by the notify; both end its wait_for.
        std::lock_guard lock(wake().mutex);
        wake().stopping = true;
    }
    wake().cv.notify_all();
    // Delays are released before the server stops, so handler threads sleeping in a fault finish
    // and the join below is not held up by them.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    // The account is kept; the next start() replaces it with one for the new origin.
    m_server.reset();
}

void DevService::addFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

void DevService::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::vector<DevService::RecordedRequest> DevService::requests() const
{
    // Returns a copy taken under the lock, so the caller can read it while server threads keep
    // appending.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void DevService::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

std::string DevService::newSession()
{
    // Goes through m_mutex like the API handlers, so a token made here never races with a request
    // touching the account.
    std::lock_guard lock(m_mutex);
    return m_account->newSession();
}

void DevService::confirmPendingLogins()
{
    std::lock_guard lock(m_mutex);
    m_account->confirmPendingLogins();
}

void DevService::record(const httplib::Request &request)
{
    // Built outside the lock; only the append below is guarded.
    RecordedRequest r;
    r.method = request.method;
    r.path = request.path;
    // Rebuilt from the parsed parameters, which httplib keeps in a sorted multimap, so ?b=2&a=1 is
    // recorded as "a=1&b=2", with values decoded rather than re-encoded.
    for (const auto &[key, value] : request.params)
        r.query += (r.query.empty() ? "" : "&") + key + "=" + value;
    r.installId = request.get_header_value("X-Install-Id");
    r.hwid = request.get_header_value("x-hwid");
    // get_header_value gives "" when the header is absent, so this flag is what tells a missing
    // header from an empty one.
    r.hasAuthorization = request.has_header("Authorization");
    r.authorization = request.get_header_value("Authorization");
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(r));
}

// Returns true when the fault answered the request; false lets the route answer normally,
// including after a delay-only fault. The first fault added whose path equals request.path exactly
// wins; the query string plays no part.
bool DevService::applyFault(const httplib::Request &request, httplib::Response &response)
{
    Fault fault;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_faults.begin(), m_faults.end(),
                               [&](const Fault &f) { return f.path == request.path; });
        if (it == m_faults.end())
            return false;
        // Copied so the lock can be released before the delay; other requests keep being served
        // while this one waits.
        fault = *it;
        // A positive count goes down per request and the fault is removed at zero, e.g. times 1
        // affects exactly one request; -1 or 0 never counts down and stays until clearFaults().
        if (it->times > 0 && --it->times == 0)
            m_faults.erase(it);
    }
    if (fault.delayMs > 0) {
        // Waits on the shared wake so stop() can cut the delay short; the predicate also covers a
        // stop that happened before the wait began.
        std::unique_lock lock(wake().mutex);
        wake().cv.wait_for(lock, std::chrono::milliseconds(fault.delayMs), [] { return wake().stopping; });
    }
    // Status 0 means delay only: the caller goes on to its normal answer.
    if (fault.status == 0)
        return false;
    // The raw body and content type bypass the envelope, so a fault can answer with HTML or JSON
    // of any shape.
    response.status = fault.status;
    response.set_content(fault.body, fault.contentType);
    return true;
}

// Wraps a handler in one route: record, fault, parse the body, check the session, then send the
// handler's JSON with status 200. Any method other than "GET" is registered as POST.
void DevService::api(const char *method, const std::string &path, bool needsSession,
                     std::function<Json(const Json &, const httplib::Request &)> handler)
{
    auto route = [this, needsSession, handler](const httplib::Request &request, httplib::Response &response) {
        record(request);
        if (applyFault(request, response))
            return;
        try {
            // An empty body counts as {}, so GETs and bodiless POSTs reach the handler with an
            // empty object.
            Json body = Json::object();
            if (!request.body.empty()) {
                // A body that fails to parse (nullopt) or whose top level is not an object is
                // answered with 400 before the session check, so a bad body on a session route
                // gives 400 rather than 401.
                const std::optional<Json> parsed = parseDepthBoundedOrNone<Json>(request.body);
                if (!parsed || !parsed->is_object())
                    throw ServiceFailure{400, "bad_request", "Тело запроса должно быть объектом JSON"};
                body = *parsed;
            }
            // Held from the session check through the handler, so handlers reach the account
            // through m_account directly; calling the DevService::newSession() wrapper from a
            // handler would lock this non-recursive mutex a second time.
            std::lock_guard lock(m_mutex);
            if (needsSession && !m_account->isSession(bearer(request)))
                throw ServiceFailure{401, "unauthorized", "Сессия завершена. Войдите снова"};
            sendJson(response, 200, handler(body, request));
        } catch (const ServiceFailure &failure) {
            sendFailure(response, failure);
        } catch (const nlohmann::json::exception &) {
            sendFailure(response, {400, "bad_request", "Неверный запрос"});
        }
    };
    const std::string full = apiPrefix + path;
    // Exact string comparison: only "GET" registers a GET route.
    if (std::string(method) == "GET")
        m_server->Get(full, route);
    else
        m_server->Post(full, route);
}

void DevService::routes()
{
    // Bodies over 1 MiB are refused by the server itself, and the error handler below still gives
    // API paths the envelope for that.
    m_server->set_payload_max_length(maxBodyBytes);
    // Shared {"ok":true} answer for handlers with nothing else to return; every handler captures
    // it.
    const auto ok = [] { return Json{{"ok", true}}; };

    api("GET", "/me", true, [this, ok](const Json &, const auto &) { return m_account->profile(); });
    api("GET", "/servers", false, [this, ok](const Json &, const auto &) { return m_account->servers(); });
    api("GET", "/config", false, [this, ok](const Json &, const auto &) { return m_account->config(); });

    // Starting a device login needs no session, since this is how a signed-out client begins.
    api("POST", "/auth/telegram/start", false, [this, ok](const Json &, const auto &) { return m_account->startDeviceLogin(); });
    api("GET", "/auth/telegram/poll", false, [this, ok](const Json &, const httplib::Request &request) {
        // A missing key parameter arrives as "" and goes to the account like any unknown key; an
        // absent answer becomes 410.
        const auto answer = m_account->pollDeviceLogin(request.get_param_value("key"));
        if (!answer)
            throw ServiceFailure{410, "expired", "Вход устарел — начните заново"};
        return *answer;
    });
    api("POST", "/auth/link", false, [this, ok](const Json &body, const auto &) {
        if (!m_account->isPersonalLink(requiredText(body, "link")))
            throw ServiceFailure{404, "bad_link", "Ссылка не найдена. Скопируйте её из бота ещё раз"};
        // A fresh token per successful link sign-in; earlier sessions are left as they are.
        return Json{{"ok", true}, {"token", m_account->newSession()}};
    });
    api("POST", "/auth/phone/request", false, [this, ok](const Json &body, const auto &) {
        const std::string phone = requiredText(body, "phone");
        // size() counts bytes, so "+7 900" (6 bytes) is refused and "+7 900 123-45-67" (16 bytes)
        // passes; the answer only reports an SMS channel.
        if (phone.size() < 11)
            throw ServiceFailure{400, "bad_phone", "Проверьте номер телефона"};
        return Json{{"ok", true}, {"channel", "sms"}};
    });
    api("POST", "/auth/phone/verify", false, [this, ok](const Json &body, const auto &) {
        // The phone must be present but is not compared; only the code decides, against
        // demoPhoneCode.
        requiredText(body, "phone");
        if (requiredText(body, "code") != DemoAccount::demoPhoneCode)
            throw ServiceFailure{400, "bad_code", "Неверный код"};
        return Json{{"ok", true}, {"token", m_account->newSession()}};
    });
    api("POST", "/auth/tv/approve", true, [this, ok](const Json &body, const auto &) {
        if (!m_account->approveTvCode(requiredText(body, "code")))
            throw ServiceFailure{404, "not_found", "Код не найден. Проверьте цифры на экране телевизора"};
        return ok();
    });
    api("POST", "/devices/unbind", true, [this, ok](const Json &body, const auto &) {
        // contains() comes first because operator[] on a const JSON object requires the key to
        // exist. The id is passed as raw JSON, so numbers and strings both reach unbindDevice.
        if (!body.contains("id") || !m_account->unbindDevice(body["id"]))
            throw ServiceFailure{404, "not_found", "Устройство не найдено"};
        return ok();
    });
    api("POST", "/pay", true, [this, ok](const Json &body, const auto &) {
        const std::string tariff = requiredText(body, "tariff");
        const std::string method = requiredText(body, "method");
        // Only these two methods are accepted; the tariff goes to the account unchecked here.
        if (method != "sbp" && method != "crypto")
            throw ServiceFailure{400, "bad_method", "Способ оплаты недоступен"};
        // A missing "devices" counts as 2; a non-number there makes value() throw, which becomes
        // the generic 400.
        return m_account->startPayment(tariff, body.value("devices", 2));
    });
    api("GET", "/pay/status", true, [this, ok](const Json &, const httplib::Request &request) {
        // A missing id arrives as "" and, like an unknown one, is answered with 404.
        const auto paid = m_account->pollPayment(request.get_param_value("id"));
        if (!paid)
            throw ServiceFailure{404, "not_found", "Платёж не найден"};
        return Json{{"ok", true}, {"paid", *paid}};
    });
    api("POST", "/router/pay", true, [this, ok](const Json &body, const auto &) {
        // The method must be a non-empty string but is not otherwise checked.
        requiredText(body, "method");
        const Json *period = body.contains("period") && body["period"].is_string() ? &body["period"] : nullptr;
        // The URL points at this service's own /pay page; {"period":"3m"} gives origin +
        // "/pay/router-3m", and a missing or non-string period gives "/pay/router-1m".
        return Json{{"ok", true}, {"url", origin() + "/pay/router-" + (period ? period->get<std::string>() : std::string("1m"))}};
    });
    api("POST", "/link/rotate", true, [this, ok](const Json &, const auto &) {
        m_account->rotateLink();
        return ok();
    });
    api("POST", "/auth/logout", true, [this, ok](const Json &, const httplib::Request &request) {
        // needsSession has already confirmed this token, so it is the caller's own session that
        // ends.
        m_account->endSession(bearer(request));
        return ok();
    });
    api("POST", "/support/chat", true, [this, ok](const Json &body, const auto &) {
        const std::string message = requiredText(body, "message");
        Json items = Json::array();
        std::string answer = "Подписка активна, сервера работают. Попробуйте переподключиться.";
        // Plain substring tests on the UTF-8 bytes, so endings do not matter. Both tests can
        // match: "Пришлите ссылку и позовите человека" adds a link item and then a human item, and
        // the answer is the later text.
        if (message.find("ссылк") != std::string::npos) {
            answer = "Вот ваша ссылка для подключения:";
            // Read from the profile answer, so the link shown matches what /me reports.
            items.push_back({{"kind", "link"}, {"link", m_account->profile()["subscription"]["personal_link"]}});
        }
        if (message.find("человек") != std::string::npos || message.find("оператор") != std::string::npos) {
            answer = "Передаю вопрос оператору.";
            items.push_back({{"kind", "human"}, {"url", origin() + "/telegram?support=1"}});
        }
        return Json{{"ok", true}, {"answer", answer}, {"items", items}};
    });

    // Personal links.
    m_server->Get(R"(/sub/([0-9a-f]+))", [this](const httplib::Request &request, httplib::Response &response) {
        // These routes bypass api(): no envelope and no session, only the hex path and the
        // account's own check. The lock is taken after applyFault, so a fault delay never holds
        // the account mutex.
        record(request);
        if (applyFault(request, response))
            return;
        std::lock_guard lock(m_mutex);
        if (!m_account->isPersonalLinkPath(request.path)) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        // The format query picks pretty-printed xray JSON or router text for the country
        // parameter; a missing or other format gets 400 as plain text.
        const std::string format = request.get_param_value("format");
        if (format == "xray")
            response.set_content(m_account->xraySubscription().dump(2), "application/json; charset=utf-8");
        else if (format == "router")
            response.set_content(m_account->routerConfig(request.get_param_value("country")), "text/plain; charset=utf-8");
        else {
            response.status = 400;
            response.set_content("unknown format", "text/plain");
        }
    });

    for (const char *name : {"geoip-lite.dat", "geosite-lite.dat"}) {
        // name points at a string literal, which lives for the whole program, so capturing the
        // pointer stays valid after the loop.
        m_server->Get(std::string("/geo/") + name, [this, name](const httplib::Request &request, httplib::Response &response) {
            record(request);
            if (!applyFault(request, response))
                response.set_content(geoFile(name), "application/octet-stream");
        });
    }

    // Returns a route that copies the title and body; each page is fixed text but is still
    // recorded and can be faulted.
    auto webPage = [this](std::string title, std::string body) {
        return [this, title, body](const httplib::Request &request, httplib::Response &response) {
            record(request);
            if (!applyFault(request, response))
                response.set_content(page(title, body), "text/html; charset=utf-8");
        };
    };
    m_server->Get("/tv", webPage("Подключить телевизор", "<p>Введите код с экрана телевизора.</p>"));
    m_server->Get("/terms", webPage("Условия и конфиденциальность", "<p>Демо-сервис для разработки.</p>"));
    m_server->Get("/telegram", webPage("Telegram", "<p>Вход подтверждается сам через несколько секунд.</p>"));
    // Matches payment pages such as "/pay/router-1m", the URL built by /router/pay.
    m_server->Get(R"(/pay/([\w-]+))", webPage("Оплата", "<p>Платёж подтвердится сам через несколько секунд.</p>"));

    // What-is-my-IP answers: the caller's address as plain text.
    for (const char *path : {"/ip", "/ip2"}) {
        // Two paths with the same answer, so a client that asks two services sees one address from
        // both.
        m_server->Get(path, [this](const httplib::Request &request, httplib::Response &response) {
            record(request);
            if (!applyFault(request, response))
                response.set_content(request.remote_addr + "\n", "text/plain");
        });
    }

    // Steering.
    m_server->Post("/control/fault", [this](const httplib::Request &request, httplib::Response &response) {
        // A body that does not parse becomes null JSON and fails the object check below.
        const Json body = parseDepthBoundedOrNone<Json>(request.body).value_or(Json());
        if (!body.is_object() || !body.contains("path") || !body["path"].is_string()) {
            sendFailure(response, {400, "bad_request", "fault needs a \"path\""});
            return;
        }
        Fault fault;
        fault.path = body["path"].get<std::string>();
        // Defaults match Fault's own: status 0, content type application/json, no delay, times -1.
        // A member of the wrong type makes value() throw, and the exception handler answers 500.
        // E.g. {"path":"/api/app/v1/me","status":503,"times":1} fails /me once.
        fault.status = body.value("status", 0);
        fault.body = body.value("body", std::string());
        fault.contentType = body.value("content_type", std::string("application/json"));
        fault.delayMs = body.value("delay_ms", 0);
        fault.times = body.value("times", -1);
        addFault(fault);
        sendJson(response, 200, {{"ok", true}});
    });
    m_server->Post("/control/reset", [this](const httplib::Request &, httplib::Response &response) {
        // Clears faults and the request log only; sessions, logins and payments stay in the
        // account.
        clearFaults();
        clearRequests();
        sendJson(response, 200, {{"ok", true}});
    });
    m_server->Post("/control/confirm", [this](const httplib::Request &, httplib::Response &response) {
        confirmPendingLogins();
        sendJson(response, 200, {{"ok", true}});
    });
    m_server->Post("/control/session", [this](const httplib::Request &, httplib::Response &response) {
        // Hands out a session token over HTTP, so a client can be signed in without going through
        // a login flow.
        sendJson(response, 200, {{"ok", true}, {"token", newSession()}});
    });
    m_server->Get("/control/requests", [this](const httplib::Request &, httplib::Response &response) {
        Json list = Json::array();
        for (const RecordedRequest &r : requests())
            list.push_back({{"method", r.method}, {"path", r.path}, {"query", r.query},
                            {"install_id", r.installId}, {"hwid", r.hwid},
                            {"authorization", r.hasAuthorization}});
        sendJson(response, 200, {{"ok", true}, {"requests", list}});
    });

    // Covers exceptions escaping any handler, API or not, and answers each with the 500 envelope.
    m_server->set_exception_handler([](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
        sendFailure(response, {500, "internal", "Внутренняя ошибка сервиса"});
    });
    // Failures the server raises itself (no such method, a body without its length or too
    // long) still answer API paths in the envelope.
    m_server->set_error_handler([](const httplib::Request &request, httplib::Response &response) {
        // Only API paths, and only when nothing is written yet: a body set by a handler or a fault
        // is kept.
        if (request.path.rfind(apiPrefix, 0) != 0 || !response.body.empty())
            return;
        // A 404 here is an API path no route matched.
        if (response.status == 404)
            sendFailure(response, {404, "not_found", "Нет такого метода"});
        else
            sendFailure(response, {response.status, "bad_request", "Неверный запрос"});
    });
}
