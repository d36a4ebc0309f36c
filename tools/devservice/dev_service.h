#pragma once

#include "demo_account.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The whole outside surface of the service on loopback: the API with its envelope, personal
// links, geo files and web pages, with a demo account, and steering into every failure.
class DevService {
public:
    using Json = nlohmann::ordered_json;
    static constexpr std::size_t maxBodyBytes = 1 << 20;

    // One steered answer for a path: a status and raw body, a delay, or both.
    struct Fault {
        std::string path;
        int status = 0; // 0: answer normally (after the delay)
        std::string body;
        std::string contentType = "application/json";
        int delayMs = 0;
        int times = -1; // how many requests it applies to; -1: until cleared
    };

    struct RecordedRequest {
        std::string method;
        std::string path;
        std::string query;
        std::string installId;
        std::string hwid;
        bool hasAuthorization = false;
        std::string authorization;
    };

    explicit DevService(DemoAccount::Options options = {});
    ~DevService();

    // Binds 127.0.0.1 (port 0: any free port) and serves on a thread of its own.
    int start(int port = 0);
    void stop();
    std::string origin() const;

    // Steering, also reachable over HTTP under /control.
    void addFault(Fault fault);
    void clearFaults();
    std::vector<RecordedRequest> requests() const;
    void clearRequests();
    std::string newSession();
    void confirmPendingLogins();

private:
    void routes();
    void record(const httplib::Request &request);
    bool applyFault(const httplib::Request &request, httplib::Response &response);
    void api(const char *method, const std::string &path, bool needsSession,
             std::function<Json(const Json &body, const httplib::Request &)> handler);

    DemoAccount::Options m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::unique_ptr<DemoAccount> m_account;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<Fault> m_faults;
    std::vector<RecordedRequest> m_requests;
};

// An envelope failure, thrown from a route handler.
struct ServiceFailure {
    int status;
    std::string error;
    std::string message;
};
