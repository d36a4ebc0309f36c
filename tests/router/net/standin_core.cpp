// A stand-in for the proxy core on the simulated router: it serves the inbounds the router
// script's configuration asks for (SOCKS5, the redirect inbound reading each connection's
// original destination, the DNS inbound) and carries their traffic out through a path of
// its own: every outgoing socket is bound to the device named in /sim/core-device, whose
// address the internet side sees as the tunnel's. No VLESS is spoken; with that device down
// the "tunnel" carries nothing, as a dead server would.
//   standin_core run -test -c FILE     exit 0 when FILE is a configuration it can run
//   standin_core run -c FILE           runs until TERM
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <linux/netfilter_ipv4.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
struct Inbound {
    std::string listen;
    int port = 0;
};
struct Config {
    Inbound socks, redirect, dns;
    std::string dnsTarget;
    int dnsTargetPort = 53;
};
std::string device;

std::optional<Config> load(const char *path)
{
    std::ifstream file(path);
    const auto doc = nlohmann::json::parse(file, nullptr, false);
    if (doc.is_discarded() || !doc.contains("inbounds") || !doc.contains("outbounds"))
        return std::nullopt;
    Config config;
    for (const auto &inbound : doc["inbounds"]) {
        const Inbound in{inbound.value("listen", "0.0.0.0"), inbound.value("port", 0)};
        const std::string tag = inbound.value("tag", "");
        if (tag == "socks")
            config.socks = in;
        else if (tag == "redirect")
            config.redirect = in;
        else if (tag == "dns") {
            config.dns = in;
            config.dnsTarget = inbound["settings"].value("address", "");
            config.dnsTargetPort = inbound["settings"].value("port", 53);
        }
    }
    if (!config.socks.port || !config.redirect.port || !config.dns.port || config.dnsTarget.empty())
        return std::nullopt;
    return config;
}

sockaddr_in address(const std::string &ip, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    return a;
}

int listening(const Inbound &in, int type)
{
    const int fd = socket(AF_INET, type, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = address(in.listen, in.port);
    if (bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0 || (type == SOCK_STREAM && listen(fd, 64) != 0)) {
        perror("standin_core: listen");
        _exit(1);
    }
    return fd;
}

// A socket whose traffic leaves through the tunnel's device.
int outgoing(int type)
{
    const int fd = socket(AF_INET, type, 0);
    if (!device.empty())
        setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, device.c_str(), static_cast<socklen_t>(device.size()));
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    return fd;
}

int connectTo(const sockaddr_in &to)
{
    const int fd = outgoing(SOCK_STREAM);
    if (connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    timeval none{0, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
    return fd;
}

void relay(int a, int b)
{
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    char buffer[16384];
    while (poll(fds, 2, 120000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0 || write(fds[1 - i].fd, buffer, static_cast<size_t>(n)) != n)
                return;
        }
    }
}

bool readFully(int fd, void *data, size_t size)
{
    auto *p = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One A-record question to the configured resolver, through the tunnel.
std::optional<in_addr> resolve(const Config &config, const std::string &name)
{
    std::string query("\x12\x34\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
    size_t start = 0;
    while (start <= name.size()) {
        const size_t dot = std::min(name.find('.', start), name.size());
        query += static_cast<char>(dot - start);
        query += name.substr(start, dot - start);
        start = dot + 1;
    }
    query += std::string("\x00\x00\x01\x00\x01", 5);
    const int fd = outgoing(SOCK_DGRAM);
    const sockaddr_in to = address(config.dnsTarget, config.dnsTargetPort);
    unsigned char answer[1500];
    ssize_t n = -1;
    if (sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to) > 0)
        n = recv(fd, answer, sizeof answer, 0);
    close(fd);
    // The first A record of the answer section (names compressed or not).
    for (ssize_t i = static_cast<ssize_t>(query.size()); i + 14 <= n; ++i) {
        if (answer[i] == 0 && answer[i + 1] == 1 && answer[i + 2] == 0 && answer[i + 3] == 1 && answer[i + 8] == 0
            && answer[i + 9] == 4) {
            in_addr a;
            std::memcpy(&a, answer + i + 10, 4);
            return a;
        }
    }
    return std::nullopt;
}

void serveSocks(int client, const Config &config)
{
    unsigned char head[2];
    if (!readFully(client, head, 2) || head[0] != 5)
        return;
    unsigned char methods[255];
    if (!readFully(client, methods, head[1]) || write(client, "\x05\x00", 2) != 2)
        return;
    unsigned char request[4];
    if (!readFully(client, request, 4) || request[1] != 1)
        return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (request[3] == 1) {
        if (!readFully(client, &to.sin_addr, 4))
            return;
    } else if (request[3] == 3) {
        unsigned char length;
        char name[256] = {};
        if (!readFully(client, &length, 1) || !readFully(client, name, length))
            return;
        const std::optional<in_addr> found = resolve(config, name);
        if (!found) {
            (void)!write(client, "\x05\x04\x00\x01\x00\x00\x00\x00\x00\x00", 10);
            return;
        }
        to.sin_addr = *found;
    } else {
        return;
    }
    if (!readFully(client, &to.sin_port, 2))
        return;
    const int remote = connectTo(to);
    const char *reply = remote < 0 ? "\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00" : "\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00";
    if (write(client, reply, 10) != 10 || remote < 0)
        return;
    relay(client, remote);
}

void serveRedirect(int client)
{
    sockaddr_in original{};
    socklen_t size = sizeof original;
    if (getsockopt(client, SOL_IP, SO_ORIGINAL_DST, &original, &size) != 0)
        return;
    const int remote = connectTo(original);
    if (remote >= 0)
        relay(client, remote);
}

void serveDns(int inbound, const Config &config, const std::string &query, const sockaddr_in &from)
{
    const int fd = outgoing(SOCK_DGRAM);
    const sockaddr_in to = address(config.dnsTarget, config.dnsTargetPort);
    char answer[4096];
    if (sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to) > 0) {
        const ssize_t n = recv(fd, answer, sizeof answer, 0);
        if (n > 0)
            sendto(inbound, answer, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr *>(&from), sizeof from);
    }
}

// Each connection and question is served by a child of its own, ended with the core.
bool child()
{
    if (fork() != 0)
        return false;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    return true;
}

int run(const Config &config)
{
    std::ifstream deviceFile("/sim/core-device");
    std::getline(deviceFile, device);
    signal(SIGCHLD, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    pollfd fds[3] = {{listening(config.socks, SOCK_STREAM), POLLIN, 0},
                     {listening(config.redirect, SOCK_STREAM), POLLIN, 0},
                     {listening(config.dns, SOCK_DGRAM), POLLIN, 0}};
    for (;;) {
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            return 1;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            const int client = accept(fds[i].fd, nullptr, nullptr);
            if (client < 0)
                continue;
            if (child()) {
                i == 0 ? serveSocks(client, config) : serveRedirect(client);
                _exit(0);
            }
            close(client);
        }
        if (fds[2].revents & POLLIN) {
            char query[4096];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n = recvfrom(fds[2].fd, query, sizeof query, 0, reinterpret_cast<sockaddr *>(&from), &size);
            if (n > 0 && child()) {
                serveDns(fds[2].fd, config, std::string(query, static_cast<size_t>(n)), from);
                _exit(0);
            }
        }
    }
}
} // namespace

int main(int argc, char **argv)
{
    const std::string args = argc >= 4 ? std::string(argv[1]) + ' ' + argv[2] : std::string();
    if (args == "run -test" && argc >= 5)
        return load(argv[4]) ? 0 : 1;
    if (args == "run -c") {
        const std::optional<Config> config = load(argv[3]);
        return config ? run(*config) : 1;
    }
    fprintf(stderr, "usage: standin_core run [-test] -c FILE\n");
    return 2;
}
