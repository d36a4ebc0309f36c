// The development service: serves the demo account on loopback until interrupted.
#include "dev_service.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {
// Written only by the signal handlers; a volatile sig_atomic_t is the type a handler may write.
volatile std::sig_atomic_t stopRequested = 0;

void usage()
{
    std::cerr << "usage: devservice [--port N] [--confirm-after N] [--pay-confirm-after N] [--inactive]\n";
}
} // namespace

int main(int argc, char **argv)
{
    // The default port; "--port 0" picks any free port, and so does a non-numeric value, which
    // atoi turns into 0.
    int port = 8765;
    DemoAccount::Options options;
    for (int i = 1; i < argc; ++i) {
        // Options taking a value need one more argument; a trailing "--port" falls through to
        // usage and exit code 2.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--port") && hasValue)
            port = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--confirm-after") && hasValue)
            options.loginConfirmAfterPolls = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--pay-confirm-after") && hasValue)
            options.paymentConfirmAfterPolls = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--inactive"))
            options.subscriptionActive = false;
        else {
            usage();
            return 2;
        }
    }

    // The handlers only set the flag; the service is stopped from main, not from the handler.
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });

    DevService service(options);
    try {
        service.start(port);
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cout << "devservice listening on " << service.origin() << std::endl;
    // pause() returns after each handled signal, and the loop then rechecks the flag.
    while (!stopRequested)
        pause();
    service.stop();
    return 0;
}
