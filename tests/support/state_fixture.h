/*
 * Gives each test a development service, started in SetUp, plus fake platform services, and at
 * most one AppState that make() builds over them. signedIn() chains signIn(), make(), init() and
 * settle() into a state whose first requests are answered. TearDown settles, drops the state and
 * only then stops the service. count() reads the service's recorded requests, and answerMeWith()
 * queues faults for /me.
 */
#pragma once

#include "dev_service.h"
#include "platform/host_channel.h"
#include "state/app_state.h"
#include "support/fake_app_paths.h"
#include "support/fake_engine.h"
#include "support/fake_secure_store.h"
#include "support/fake_services.h"
#include "support/run_task.h"
#include "support/scratch_preferences.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

// One AppState against the development service, with fake key store and engine.
class StateFixture : public ::testing::Test {
public:
    DevService service;
    ScratchPreferences prefs;
    FakeSecureStore secure;
    DesktopHostChannel host;
    FakeAppPaths paths;
    FakeActivity activity;
    FakeOpener opener;
    FakeClipboard clipboard;
    FakeAdvertiser nearby;
    FakeScanner scanner;
    // Not owned: it points into the FakeEngine the state owns, and each make() replaces it.
    FakeEngine *engine = nullptr;
    std::unique_ptr<AppState> state;

    void SetUp() override
    {
        service.start();
    }
    void TearDown() override
    {
        settle();
        state.reset(); // the network client goes before the server stops
        service.stop();
    }

    AppState &make(const std::string &origin = {})
    {
        auto fake = std::make_unique<FakeEngine>();
        engine = fake.get();
        // An empty origin means the running service's own.
        const QString base = QString::fromStdString(origin.empty() ? service.origin() : origin) + "/api/app/v1";
        paths.support = prefs.dir.path();
        state = std::make_unique<AppState>(
            AppServices{prefs.store, secure, host, paths, activity, opener, clipboard, nearby, scanner}, QUrl(base),
            std::move(fake));
        return *state;
    }

    void signIn() { secure.items[QStringLiteral("kl_token")] = QString::fromStdString(service.newSession()); }

    // A state started with a stored session, its first requests answered.
    AppState &signedIn()
    {
        signIn();
        AppState &s = make();
        runTask(s.init());
        settle();
        return s;
    }

    int count(const std::string &path) const
    {
        int n = 0;
        for (const auto &r : service.requests())
            n += r.path == "/api/app/v1" + path;
        return n;
    }

    // Lets requests started without waiting reach their answers.
    void settle()
    {
        // Returns at once when no /servers request was made; otherwise waits up to 3 s for a
        // /config request.
        waitUntil([&] { return count("/config") >= 1 || count("/servers") == 0; }, 3000);
        // A condition that never holds just runs the event loop for the full 50 ms.
        waitUntil([] { return false; }, 50);
    }

    void answerMeWith(const std::string &body, int status = 200, int times = -1)
    {
        service.addFault({"/api/app/v1/me", status, body, "application/json", 0, times});
    }
};
