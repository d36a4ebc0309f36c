/*
 * Runs an httplib server on a free loopback port in its own thread and passes every GET and POST
 * to one handler. It records the latest request under a mutex. The server is listening once the
 * constructor returns, and the destructor stops and joins it.
 */
#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A throw-away HTTP server on 127.0.0.1 whose every answer comes from one handler.
class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    explicit LoopbackServer(Handler handler) : m_handler(std::move(handler))
    {
        auto route = [this](const httplib::Request &request, httplib::Response &response) {
            {
                std::lock_guard lock(m_mutex);
                // Copied under the lock because the route runs on the server thread while the test
                // calls lastRequest.
                m_last = request;
            }
            m_handler(request, response);
        };
        m_server.Get(".*", route);
        m_server.Post(".*", route);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer()
    {
        // stop makes listen_after_bind return, so join can finish.
        m_server.stop();
        m_thread.join();
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    httplib::Request lastRequest() const
    {
        std::lock_guard lock(m_mutex);
        return m_last;
    }

private:
    Handler m_handler;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    httplib::Request m_last;
};
