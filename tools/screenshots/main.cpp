// Renders every screen and its specified states to PNG at the three reference window sizes (or
// the sizes a scene names), so anyone can look at what users see:
// build/screenshots/<scene>-<width>x<height>.png. A second argument picks scenes by name.
#include "app/async.h"
#include "app/error_log.h"
#include "app/theme.h"
#include "dev_service.h"
#include "nearby/nearby.h"
#include "nearby/nearby_advertiser.h"
#include "nearby/nearby_scanner.h"
#include "platform/app_paths.h"
#include "platform/desktop_services.h"
#include "platform/host_channel.h"
#include "platform/motion.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "state/app_activity.h"
#include "state/app_scope.h"
#include "state/app_state.h"
#include "main.h"
#include "support/fake_app_paths.h"
#include "support/fake_engine.h"
#include "support/fake_secure_store.h"
#include "support/fake_services.h"
#include "support/find_item.h"
#include "support/simulated_router.h"
#include "ui/screens/account/devices_controller.h"
#include "ui/screens/account/profile_controller.h"
#include "ui/screens/account/subscription_controller.h"
#include "ui/screens/router/router_controller.h"
#include "ui/screens/support/support_controller.h"
#include "ui/widgets/frame_clock.h"

#include <QCoroSignal>
#include <QDir>
#include <QGuiApplication>
#include <QJSValue>
#include <QKeyEvent>
#include <QMap>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <iostream>

// Registers the app's QML types; main calls it before any QML is loaded.
extern void qml_register_types_Korvalink();

namespace {
void wait(int ms)
{
    // A nested event loop, so timers, network replies and QML animations progress during the wait;
    // scenes are paced by these waits, not by conditions.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QCoro::Task<RouterInfo> routerFound(RouterInfo info, std::chrono::milliseconds after)
{
    co_await sleepFor(after);
    co_return info;
}

RouterInfo routerOf(RouterVerdict verdict, const char *vendor, const char *model, const char *guide = nullptr)
{
    RouterInfo info;
    info.ip = QStringLiteral("127.0.0.1");
    info.verdict = verdict;
    if (vendor)
        info.vendor = QString::fromUtf8(vendor);
    if (model)
        info.model = QString::fromUtf8(model);
    if (guide)
        info.guideUrl = QString::fromUtf8(guide);
    return info;
}

// The simulated router of the tests, for the scenes that install: a trial long enough to
// outlast the picture, this computer's address as the exit.
std::unique_ptr<SimulatedRouter> homeRouter()
{
    auto router = std::make_unique<SimulatedRouter>();
    router->sim("trial_seconds", "600");
    router->sim("exit-ip", "127.0.0.1");
    return router;
}

// Aggregates are also filled positionally, so member order matters: {"devices-approve-nearby",
// true, true, showDevices(askCode), {}, "042917"} sets name, signedIn, onboarded, arrange,
// beforeStart and televisionNearby. beforeStart runs after the window is shown but before state
// init; arrange runs after init.
struct Scene {
    const char *name;
    bool signedIn = true;
    bool onboarded = true;
    std::function<void(AppState &, FakeEngine &, DevService &, QQuickWindow &)> arrange = {};
    std::function<void(DevService &)> beforeStart = {};
    std::optional<QString> televisionNearby = {};
    QList<QSize> sizes = {}; // the three reference sizes when empty
    int settleMs = 1300;     // from the arrangement to the picture
    bool hintSeen = false;
    bool linksOpen = false;
    bool calm = false;
    QStringList errorLines = {}; // in the error log, for the support report
};

// `first`, then `run` on the screen's controller of type T once the screen is built.
template <typename T>
decltype(Scene::arrange) onController(decltype(Scene::arrange) first, std::function<void(T &)> run)
{
    // After `first`, waits 400 ms for the screen to be built, then takes the first T found
    // anywhere under the window; with none found, `run` is skipped without error.
    return [=](AppState &state, FakeEngine &engine, DevService &service, QQuickWindow &window) {
        first(state, engine, service, window);
        wait(400);
        if (auto *controller = window.findChild<T *>())
            run(*controller);
    };
}

// Builds a fresh AppState with fakes for each scene and size; only the DevService is shared across
// renders. Global settings changed here (calm motion, frame clock display, error log, faults) are
// undone at the end.
void render(const Scene &scene, QSize size, DevService &service, const QString &outDir)
{
    // Holds the preferences file and support files; deleted when render returns.
    QTemporaryDir scratch;
    SettingsPreferences preferences(scratch.filePath(QStringLiteral("preferences.ini")));
    preferences.setValue(QStringLiteral("onboarded"), scene.onboarded);
    preferences.setValue(QStringLiteral("hint_seen"), scene.hintSeen);
    Motion::instance().setCalmForTesting(scene.calm);
    FakeSecureStore secure;
    // A real session from the service, so authorised requests succeed until a scene's fault says
    // otherwise.
    if (scene.signedIn)
        secure.items.insert(QStringLiteral("kl_token"), QString::fromStdString(service.newSession()));
    DesktopHostChannel host;
    FakeAppPaths paths;
    paths.support = scratch.path();
    paths.executable = QCoreApplication::applicationFilePath();
    auto engineOwner = std::make_unique<FakeEngine>();
    FakeEngine &engine = *engineOwner;
    FakeOpener opener; // never a browser; a scene may pretend one opened
    opener.works = scene.linksOpen;
    SystemClipboard clipboard;
    FakeAdvertiser nearby; // never a Bluetooth adapter
    nearby.noAdapter = true;
    FakeScanner scanner;
    // The code is packed with nearbyPayload into the manufacturer data of a sighting the fake
    // scanner reports as in range.
    if (scene.televisionNearby) {
        NearbySighting television;
        television.manufacturerData.insert(0xFFFF, nearbyPayload(*scene.televisionNearby));
        scanner.inRange = television;
    }
    // The API base matches the service's /api/app/v1 prefix on the actual port.
    AppState state({preferences, secure, host, paths, AppActivity::instance(), opener, clipboard, nearby, scanner},
                   QUrl(QString::fromStdString(service.origin()) + QStringLiteral("/api/app/v1")), std::move(engineOwner));
    AppScope::setState(&state);
    // The error log is installed only for scenes with lines; uninstall at the end runs for every
    // scene.
    if (!scene.errorLines.isEmpty())
        ErrorLog::install(preferences);
    for (const QString &line : scene.errorLines)
        ErrorLog::add(line);

    QQmlApplicationEngine qml;
    QQuickWindow *window = korvalink::loadInterface(qml);
    // Throwing here ends the whole run; main catches it and exits with 1.
    if (!window)
        throw std::runtime_error("the interface did not load");
    // Bound to this window and cleared before the window is destroyed at the end of render.
    FrameClock::setDisplay(window);
    window->resize(size);
    window->show();
    // Faults added here are in place before init makes its first requests, e.g.
    // signin-signed-out's 401 on /me.
    if (scene.beforeStart)
        scene.beforeStart(service);
    // The splash scene skips init so its first state is captured; every other scene waits 700 ms
    // after init.
    if (std::string(scene.name) != "splash") {
        detach(state.init());
        wait(700);
    }
    if (scene.arrange)
        scene.arrange(state, engine, service, *window);
    wait(scene.settleMs);
    // E.g. "build/screenshots/home-on-1000x700.png".
    const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(outDir, QLatin1String(scene.name)).arg(size.width()).arg(size.height());
    window->grabWindow().save(file);
    std::cout << file.toStdString() << "\n";
    FrameClock::setDisplay(nullptr);
    Motion::instance().setCalmForTesting(false);
    ErrorLog::uninstall();
    // Faults from this scene must not reach the next render; the request log and sessions are
    // kept.
    service.clearFaults();
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object exists so the software scene graph is used for rendering
    // and grabWindow.
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    qml_register_types_Korvalink();
    buildTheme(application);
    // The first argument is the output directory; mkpath creates missing parents.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    QDir().mkpath(outDir);

    // One service on a free port for every scene and size.
    DevService service;
    service.start();

    auto connectWith = [](bool hangs, QString failure) {
        // Sets how the fake engine answers a start, then asks the app to connect.
        return [hangs, failure](AppState &state, FakeEngine &engine, DevService &, QQuickWindow &) {
            engine.startHangs = hangs;
            engine.startFailure = failure;
            state.requestConnect();
        };
    };
    // The sign-in screen's controller, found through the QML object tree.
    auto forEachLogin = [](QQuickWindow &window, const std::function<void(QObject *)> &run) {
        // Matches objects by class name under the window's content item and runs `run` on each.
        forEachObjectOf(window.contentItem(), "LoginController", run);
    };
    // Runs `steps` on the sign-in screen's controller, pausing `between` ms between them.
    auto onLogin = [forEachLogin](std::vector<std::function<void(QObject *)>> steps, int between = 300) {
        // Waits `between` ms before each step but the first, e.g. three steps at 300 take 600 ms
        // of waiting.
        return [=](AppState &, FakeEngine &, DevService &, QQuickWindow &window) {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                if (i > 0)
                    wait(between);
                forEachLogin(window, steps[i]);
            }
        };
    };
    // Invoked by name through the meta-object system; a name the controller lacks fails with only
    // a warning.
    auto call = [](const char *method) { return [=](QObject *login) { QMetaObject::invokeMethod(login, method); }; };
    auto callWith = [](const char *method, bool argument) {
        return [=](QObject *login) { QMetaObject::invokeMethod(login, method, Q_ARG(bool, argument)); };
    };
    auto set = [](const char *property, QVariant value) {
        // An undeclared property name becomes a dynamic property rather than an error.
        return [=](QObject *login) { login->setProperty(property, value); };
    };
    // The service answers these requests as given, from the start of the scene.
    auto answers = [](std::vector<DevService::Fault> faults) {
        return [=](DevService &service) {
            for (const DevService::Fault &fault : faults)
                service.addFault(fault);
        };
    };
    const std::string api = "/api/app/v1";
    // Always answers the poll as not done and never runs out, so the waiting state stays on
    // screen.
    const DevService::Fault loginPending{api + "/auth/telegram/poll", 200, R"({"ok":true,"done":false})", "application/json", 0, -1};
    auto pressTab = [](QQuickWindow &window, int times) {
        for (int i = 0; i < times; ++i) {
            // Sent straight to the window and handled synchronously before sendEvent returns.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &press);
            QCoreApplication::sendEvent(&window, &release);
        }
    };
    auto showTab = [](AppState::Tab tab, std::function<void(AppState &)> then = {}) {
        return [=](AppState &state, FakeEngine &, DevService &, QQuickWindow &) {
            // `then`, when given, runs right after the tab opens with no wait.
            state.openTab(tab);
            if (then)
                then(state);
        };
    };
    // The subscription tab at its end, where the devices are; `then` may open a dialog there.
    auto showDevices = [](std::function<void(QQuickWindow &)> then = {}) {
        return [=](AppState &state, FakeEngine &, DevService &, QQuickWindow &window) {
            state.openTab(AppState::Tab::Subscription);
            wait(400);
            // Scrolls to the end: contentY = max(0, contentHeight - height), e.g. 1500 of content
            // in a 700-high view gives 800; shorter content stays at 0.
            if (QQuickItem *scroller = findItem(window.contentItem(), QStringLiteral("subscriptionScroll")))
                scroller->setProperty("contentY", std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
            if (then)
                then(window);
        };
    };
    // A dialog layer of the shell, built as its first request builds it.
    auto dialogOf = [](QQuickWindow &window, const QString &layer) -> QObject * {
        // Returns null when the layer is missing.
        QQuickItem *holder = findItem(window.contentItem(), layer);
        if (!holder)
            return nullptr;
        // Activating the holder builds its dialog, which is then read from the holder's "dialog"
        // property.
        holder->setProperty("active", true);
        return holder->property("dialog").value<QObject *>();
    };
    // The unbind question and the approval dialog, opened as the devices section opens them.
    auto askUnbind = [=](QQuickWindow &window) {
        // Asks as the devices section would, with the question, the explanation, the button text
        // and a flag.
        QMetaObject::invokeMethod(dialogOf(window, QStringLiteral("question")), "ask",
                                  Q_ARG(QVariant, QStringLiteral("Отключить «Samsung TV»?")),
                                  Q_ARG(QVariant, QStringLiteral("Устройство перестанет подключаться к VPN, место освободится.")),
                                  Q_ARG(QVariant, QStringLiteral("Отключить")), Q_ARG(QVariant, true), Q_ARG(QVariant, QVariant()));
    };
    auto askCode = [=](QQuickWindow &window) {
        // Opens the approval dialog with no code filled in.
        QMetaObject::invokeMethod(dialogOf(window, QStringLiteral("deviceCode")), "ask", Q_ARG(QVariant, QVariant()));
    };
    // "/me" answered with this account and subscription (JSON members).
    auto profileWith = [](std::string account, std::string subscription) {
        return [=](DevService &service) {
            // Replaces the whole /me answer for the scene; both arguments are spliced in raw, so
            // they must be member lists without braces, and `subscription` must not end with a
            // comma.
            service.addFault({"/api/app/v1/me", 200,
                              R"({"ok":true,"first_month_price":99,"discount":{"percent":10},"account":{)" + account
                                  + R"(},"subscription":{"personal_link":"https://korvalink.example/sub/demo","tariff":"1 месяц",)"
                                  + subscription + "}}",
                              "application/json", 0, -1});
        };
    };
    // The router page over the profile tab, its probe answering `info` (after `after`), then
    // `then` on its controller.
    auto showRouter = [](std::optional<RouterInfo> info, std::chrono::milliseconds after = {},
                         std::function<void(RouterController &)> then = {}) {
        return [=](AppState &state, FakeEngine &, DevService &, QQuickWindow &window) {
            // The router page lives over the profile tab, so that tab opens first.
            state.openTab(AppState::Tab::Profile);
            wait(200);
            QQuickItem *holder = findItem(window.contentItem(), QStringLiteral("routerPage"));
            if (!holder)
                return;
            // Setting active builds the page; a missing holder, page or controller ends the
            // arrangement without error.
            holder->setProperty("active", true); // built on first use
            auto *page = holder->property("page").value<QQuickItem *>();
            auto *router = page ? page->findChild<RouterController *>() : nullptr;
            if (!router)
                return;
            QMetaObject::invokeMethod(page, "open");
            // With no info only the intro shows; otherwise the probe is replaced by one answering
            // `info` after `after`.
            if (!info)
                return;
            RouterEnvironment environment;
            environment.probe = [info, after] { return routerFound(*info, after); };
            router->setEnvironment(environment);
            router->probe();
            // `then` runs 100 ms after the probe starts, once the probe result can have arrived.
            wait(100);
            if (then)
                then(*router);
        };
    };
    // Countries in every form the chooser and the chip must show: amber speed, no ping, no
    // flag, no name at all, out of service.
    const DevService::Fault oddCatalogue{api + "/servers", 200,
                                         R"({"ok":true,"countries":[{"id":"nl","country":"🇳🇱 Нидерланды","ping":38},)"
                                         R"({"id":"de","country":"🇩🇪 Германия","ping":95},{"id":"rs","country":"Сербия"},)"
                                         R"({"id":"x","country":""},{"id":"us","country":"🇺🇸 США","ping":142,"works":false}]})",
                                         "application/json", 0, -1};
    auto selectServer = [](const char *id) {
        // Selects by id; the ids used in scenes are those of oddCatalogue.
        return [=](AppState &state, FakeEngine &, DevService &, QQuickWindow &) { state.requestSelectServer(QString::fromLatin1(id)); };
    };
    // Declared outside the scenes and captured by reference, so a simulated router started in
    // arrange keeps running while the picture is taken; the next size's scene replaces it.
    std::unique_ptr<SimulatedRouter> home;
    const std::string telegram = R"("name":"Демо","title":"Демо-аккаунт","telegram_id":100500,"kind":"telegram")";
    // Five device slots with four connected.
    const std::string fourDevices =
        R"("devices":5,"connected_devices":[{"id":1,"label":"MacBook Air"},{"id":2,"label":"iPhone 15"},{"id":3,"label":"Samsung TV"},{"id":4,"label":"iPad mini"}])";
    // Rendered in this order; each scene is rendered once per size.
    const std::vector<Scene> scenes = {
        {"splash", false, false, {}},
        {"onboarding", false, false, {}},
        {.name = "onboarding-edges", .signedIn = false, .onboarded = false, .sizes = {{899, 759}, {900, 760}, {420, 600}}},
        {"signin", false, true, {}},
        {.name = "signin-other-ways", .signedIn = false, .arrange = onLogin({set("otherWaysOpen", true)})},
        {.name = "signin-signed-out", .signedIn = true,
         .beforeStart = answers({{api + "/me", 401, R"({"ok":false,"error":"unauthorized","message":"Войдите снова"})", "application/json", 0, -1}})},
        {.name = "signin-focus", .signedIn = false,
         .arrange = [pressTab](AppState &, FakeEngine &, DevService &, QQuickWindow &window) { pressTab(window, 1); }},
        {.name = "signin-busy", .signedIn = false, .arrange = onLogin({callWith("startDeviceLogin", false)}),
         .beforeStart = answers({{api + "/auth/telegram/start", 0, "", "application/json", 4000, 1}})},
        {.name = "signin-error-start", .signedIn = false, .arrange = onLogin({callWith("startDeviceLogin", false)}),
         .beforeStart = answers({{api + "/auth/telegram/start", 503, "<html>down</html>", "text/html", 0, -1}})},
        {.name = "signin-telegram", .signedIn = false, .arrange = onLogin({callWith("startDeviceLogin", false)}), .linksOpen = true},
        {.name = "signin-telegram-not-opened", .signedIn = false, .arrange = onLogin({callWith("startDeviceLogin", false)})},
        {.name = "signin-telegram-no-link", .signedIn = false, .arrange = onLogin({callWith("startDeviceLogin", false)}),
         .beforeStart = answers({{api + "/auth/telegram/start", 200, R"({"ok":true,"key":"k1","code":"042917"})", "application/json", 0, -1},
                                 loginPending})},
        {"signin-tv", false, true, onLogin({callWith("startDeviceLogin", true)})},
        {.name = "signin-tv-no-qr", .signedIn = false, .arrange = onLogin({callWith("startDeviceLogin", true)}),
         .beforeStart = answers({{api + "/auth/telegram/start", 200, R"({"ok":true,"key":"k1","code":"042917"})", "application/json", 0, -1},
                                 loginPending})},
        {.name = "signin-tv-odd-code", .signedIn = false, .arrange = onLogin({callWith("startDeviceLogin", true)}),
         .beforeStart = answers({{api + "/auth/telegram/start", 200,
                                  R"({"ok":true,"key":"k1","code":"4291","approve_url":"https://korvalink.example/tv?code=4291"})",
                                  "application/json", 0, -1},
                                 loginPending})},
        {"signin-phone", false, true, onLogin({set("mode", 2)})},
        {.name = "signin-phone-typed", .signedIn = false, .arrange = onLogin({set("mode", 2), set("phoneInput", QStringLiteral("+7 900 123-45-67"))})},
        {.name = "signin-error-phone", .signedIn = false,
         .arrange = onLogin({set("mode", 2), set("phoneInput", QStringLiteral("+7 900")), call("requestCode")})},
        {"signin-code", false, true, onLogin({set("mode", 3)})},
        {.name = "signin-code-hint", .signedIn = false,
         .arrange = onLogin({set("mode", 2), set("phoneInput", QStringLiteral("+7 900 123-45-67")), call("requestCode")})},
        {.name = "signin-code-typed", .signedIn = false,
         .arrange = onLogin({set("mode", 2), set("phoneInput", QStringLiteral("+7 900 123-45-67")), call("requestCode"),
                             set("codeInput", QStringLiteral("4829"))})},
        {.name = "signin-error-code", .signedIn = false,
         .arrange = onLogin({set("mode", 2), set("phoneInput", QStringLiteral("+7 900 123-45-67")), call("requestCode"),
                             set("codeInput", QStringLiteral("111111")), call("verify")})},
        {"signin-link", false, true, onLogin({set("mode", 5)})},
        {.name = "signin-link-typed", .signedIn = false,
         .arrange = onLogin({set("mode", 5), set("linkInput", QStringLiteral("https://korvalink.example/sub/3f9a0c21d4"))})},
        {.name = "signin-error-link", .signedIn = false,
         .arrange = onLogin({set("mode", 5), set("linkInput", QStringLiteral("https://korvalink.example/sub/wrong")),
                             callWith("linkLogin", false)})},
        {.name = "signin-error-empty-link", .signedIn = false,
         .arrange = onLogin({set("mode", 5), callWith("linkLogin", false)})},
        {"home-off", true, true, {}},
        {.name = "home-edges", .sizes = {{899, 700}, {900, 700}, {1599, 900}, {1600, 900}}},
        {.name = "home-low", .sizes = {{420, 650}, {1000, 650}}},
        {.name = "home-hint-seen", .hintSeen = true},
        {.name = "home-calm", .arrange = connectWith(false, {}), .calm = true},
        {.name = "home-1-day", .beforeStart = profileWith(telegram, R"("active":true,"days_left":1,)" + fourDevices)},
        {.name = "home-3-days", .beforeStart = profileWith(telegram, R"("active":true,"days_left":3,)" + fourDevices)},
        {.name = "home-22-days", .beforeStart = profileWith(telegram, R"("active":true,"days_left":22,)" + fourDevices)},
        {.name = "home-burst", .arrange = connectWith(false, {}), .settleMs = 250},
        {.name = "home-shake", .arrange = connectWith(false, QStringLiteral("VPN не запустился")), .settleMs = 150},
        {.name = "home-reconnecting-reason",
         .arrange = [](AppState &state, FakeEngine &engine, DevService &, QQuickWindow &) {
             // Connects first, then makes the next start hang before the three publishes.
             state.requestConnect();
             wait(300);
             engine.startHangs = true; // the reconnect stays on screen
             for (int i = 0; i < 3; ++i)
                 engine.publish(0, 900);
         }},
        {.name = "home-reconnecting",
         .arrange = [](AppState &state, FakeEngine &engine, DevService &, QQuickWindow &) {
             // Switching server while connected and with starts hanging keeps the reconnect on
             // screen.
             state.requestConnect();
             wait(300);
             engine.startHangs = true;
             state.requestSelectServer(QStringLiteral("de"));
         }},
        {.name = "home-chip-no-flag", .arrange = selectServer("rs"), .beforeStart = answers({oddCatalogue})},
        {.name = "home-chip-server", .arrange = selectServer("x"), .beforeStart = answers({oddCatalogue})},
        {.name = "servers-chosen",
         .arrange = [selectServer](AppState &state, FakeEngine &engine, DevService &service, QQuickWindow &window) {
             // Selects "de" first, so the server list opens with that country chosen.
             selectServer("de")(state, engine, service, window);
             if (QQuickItem *home = findItem(window.contentItem(), QStringLiteral("homeTab")))
                 QMetaObject::invokeMethod(home, "showServers", Q_ARG(QVariant, QVariant()));
         },
         .beforeStart = answers({oddCatalogue})},
        {.name = "toast",
         .arrange = [](AppState &state, FakeEngine &, DevService &, QQuickWindow &window) {
             state.openTab(AppState::Tab::Profile);
             wait(300);
             // rotateLink answers from the demo account, which shows the success toast.
             if (auto *profile = window.findChild<ProfileController *>())
                 profile->rotateLink(); // "Новая ссылка готова ✓"
         },
         .settleMs = 500},
        {"home-offline", true, true, {},
         [](DevService &service) { service.addFault({"/api/app/v1/me", 503, "<html>down</html>", "text/html", 0, -1}); }},
        {"home-connecting", true, true, connectWith(true, {})},
        {"home-on", true, true, connectWith(false, {})},
        {"home-no-reply", true, true,
         [](AppState &state, FakeEngine &engine, DevService &, QQuickWindow &) {
             state.requestConnect();
             wait(300);
             for (int round = 0; round < 2; ++round) { // the first silence reconnects once
                 for (int i = 0; i < 3; ++i)
                     engine.publish(0, 900);
                 wait(400);
             }
         }},
        {"home-error-retry", true, true,
         connectWith(false, QStringLiteral("VPN не запустился. Закройте другие VPN-программы и попробуйте ещё раз"))},
        {"home-error-renew", true, true,
         [](AppState &state, FakeEngine &, DevService &service, QQuickWindow &) {
             // /me now reports an inactive subscription; refreshing before connecting makes the
             // app see it before the attempt.
             service.addFault({"/api/app/v1/me", 200, R"({"ok":true,"subscription":{"active":false}})", "application/json", 0, -1});
             detach(state.refreshMe());
             wait(300);
             state.requestConnect();
         }},
        {"home-error-country", true, true,
         [](AppState &state, FakeEngine &, DevService &, QQuickWindow &) {
             // Picks "us" and connects at once, before any other choice can happen.
             state.requestSelectServer(QStringLiteral("us"));
             state.requestConnect();
         }},
        {"servers", true, true,
         [](AppState &, FakeEngine &, DevService &, QQuickWindow &window) {
             if (QQuickItem *home = findItem(window.contentItem(), QStringLiteral("homeTab")))
                 QMetaObject::invokeMethod(home, "showServers", Q_ARG(QVariant, QVariant())); // from the chip
         }},
        {"subscription", true, true, showTab(AppState::Tab::Subscription)},
        {"subscription-empty", true, true, showTab(AppState::Tab::Subscription),
         [](DevService &service) { service.addFault({"/api/app/v1/config", 200, R"({"ok":true,"tariffs":[]})", "application/json", 0, -1}); }},
        {"subscription-3-days", true, true, showTab(AppState::Tab::Subscription),
         profileWith(telegram, R"("active":true,"days_left":3,)" + fourDevices)},
        {"subscription-inactive", true, true, showTab(AppState::Tab::Subscription),
         profileWith(telegram, R"("active":false,"days_left":0,"devices":2,"connected_devices":[])")},
        {"subscription-slider", true, true,
         [](AppState &state, FakeEngine &, DevService &, QQuickWindow &window) {
             // Slides the device count to five once the tab has had 300 ms to build.
             state.openTab(AppState::Tab::Subscription);
             wait(300);
             if (auto *plan = window.findChild<SubscriptionController *>())
                 plan->setDeviceCount(5);
         }},
        {"devices", true, true, showDevices()},
        {"devices-empty", true, true, showDevices(),
         profileWith(telegram, R"("active":true,"days_left":27,"devices":5,"connected_devices":[])")},
        {"devices-unbind", true, true,
         showDevices(askUnbind)},
        {"devices-approve", true, true, showDevices(askCode)},
        {"devices-approve-nearby", true, true, showDevices(askCode), {}, QStringLiteral("042917")},
        {"profile", true, true, showTab(AppState::Tab::Profile)},
        {"profile-phone", true, true, showTab(AppState::Tab::Profile),
         profileWith(R"("name":"+7 900 000-00-00","kind":"phone")", R"("active":true,"days_left":27,)" + fourDevices)},
        {"router-intro", true, true, showRouter(std::nullopt)},
        {"router-probing", true, true, showRouter(RouterInfo{}, std::chrono::minutes(1))},
        {"router-not-found", true, true, showRouter(RouterInfo{})},
        {"router-unsupported", true, true, showRouter(routerOf(RouterVerdict::unsupported, "TP-Link", "Archer C6"))},
        {"router-soon", true, true, showRouter(routerOf(RouterVerdict::soon, "Keenetic", "Giga"))},
        {"router-flashable", true, true,
         showRouter(routerOf(RouterVerdict::flashable, "Xiaomi", "Xiaomi AX3000T", "https://openwrt.org/inbox/toh/xiaomi/ax3000t"))},
        {"router-install", true, true, showRouter(routerOf(RouterVerdict::install, "GL.iNet", "GL-MT3000"))},
        {"router-install-error", true, true,
         showRouter(routerOf(RouterVerdict::install, "OpenWrt", "OpenWrt 23.05"), {}, [](RouterController &router) { router.install(QString()); })},
        {"router-install-trial", true, true, showRouter(routerOf(RouterVerdict::install, "GL.iNet", "GL-MT3000")),
         profileWith(telegram, R"("active":true,"days_left":2,"tariff":"Пробный период","router":{"paid":false,"can_pay":true},)" + fourDevices)},
        {"router-done", true, true,
         showRouter(routerOf(RouterVerdict::install, "GL.iNet", "GL-MT3000"), {}, [&service, &home](RouterController &router) {
             home = homeRouter(); // until the next size's, or the end
             RouterEnvironment environment;
             // The install talks to the simulated router's port on this computer.
             environment.session.port = home->server->port;
             const QString origin = QString::fromStdString(service.origin());
             environment.install.ipServices = {origin + QStringLiteral("/ip"), origin + QStringLiteral("/ip2")};
             environment.install.rulesStep = std::chrono::milliseconds(200);
             router.setEnvironment(environment);
             // SshServer::password is the password the simulated router accepts.
             router.install(QString::fromLatin1(SshServer::password));
             QElapsedTimer waited;
             waited.start();
             // Waits up to 30 s for Done or Result so the final step is what is captured; on
             // timeout the picture is taken anyway.
             while (router.step() != RouterController::Step::Done && router.step() != RouterController::Step::Result
                    && waited.elapsed() < 30000)
                 wait(100);
         })},
        {"router-working", true, true,
         showRouter(routerOf(RouterVerdict::install, "GL.iNet", "GL-MT3000"), {}, [](RouterController &router) {
             // A router that accepts and never speaks: the first step stays on screen.
             static QTcpServer silent;
             // Static, so the listener persists across sizes and is opened only once.
             if (!silent.isListening())
                 silent.listen(QHostAddress::LocalHost, 0);
             RouterEnvironment environment;
             environment.session.port = silent.serverPort();
             router.setEnvironment(environment);
             router.install(QStringLiteral("secret"));
         })},
        {.name = "router-password-typed",
         .arrange = [showRouter](AppState &state, FakeEngine &engine, DevService &service, QQuickWindow &window) {
             showRouter(routerOf(RouterVerdict::install, "GL.iNet", "GL-MT3000"))(state, engine, service, window);
             forEachItemOfType(window.contentItem(), "KlField", [](QQuickItem *field) {
                 if (field->property("hint").toString() == QStringLiteral("Пароль роутера"))
                     field->setProperty("text", QStringLiteral("hunter2-router")); // shown as dots
             });
         }},
        {.name = "router-unreachable",
         .arrange = showRouter(routerOf(RouterVerdict::install, "GL.iNet", "GL-MT3000"), {}, [](RouterController &router) {
             // A port nobody listens on: the page's longest error line.
             QTcpServer closed;
             // Listening reserves a free port; closing it right after leaves a port with nothing
             // behind it.
             closed.listen(QHostAddress::LocalHost, 0);
             RouterEnvironment environment;
             environment.session.port = closed.serverPort();
             closed.close();
             router.setEnvironment(environment);
             router.install(QStringLiteral("secret"));
         })},
        {.name = "router-removed",
         .arrange = showRouter(routerOf(RouterVerdict::install, "GL.iNet", "GL-MT3000"), {}, [&home](RouterController &router) {
             home = homeRouter();
             RouterEnvironment environment;
             environment.session.port = home->server->port;
             router.setEnvironment(environment);
             // Removal uses the same simulated router as installation.
             router.remove(QString::fromLatin1(SshServer::password));
             QElapsedTimer waited;
             waited.start();
             // Waits up to 20 s while the removal is still working; settleMs 300 then catches the
             // result.
             while (router.step() == RouterController::Step::Working && waited.elapsed() < 20000)
                 wait(100);
         }),
         .settleMs = 300},
        {"support", true, true, showTab(AppState::Tab::Support)},
        {"support-conversation", true, true, showTab(AppState::Tab::Support, [](AppState &state) {
             // The message contains both stems the service looks for, so /support/chat answers
             // with a link item and a human item.
             detach(state.sendSupport(QStringLiteral("Пришлите ссылку и позовите человека")));
         })},
        {"support-busy", true, true, showTab(AppState::Tab::Support, [](AppState &state) {
             state.openSupport(QStringLiteral("VPN не подключается"));
         }), [](DevService &service) { service.addFault({"/api/app/v1/support/chat", 0, "", "application/json", 5000, 1}); }},
        {"support-error", true, true, showTab(AppState::Tab::Support, [](AppState &state) {
             detach(state.sendSupport(QStringLiteral("Не открывается сайт")));
         }), [](DevService &service) {
             // Answers one request with a 503 envelope; the message comes from the service, not
             // the app.
             service.addFault({"/api/app/v1/support/chat", 503,
                               R"({"ok":false,"error":"busy","message":"Поддержка сейчас перегружена. Напишите через минуту."})",
                               "application/json", 0, 1});
         }},
        // The states the screens name, one picture each.
        {.name = "subscription-renewal-paying",
         .arrange = onController<SubscriptionController>(showDevices(), [](SubscriptionController &plan) { plan.pay(QStringLiteral("sbp")); }),
         .beforeStart = [profileWith, telegram, fourDevices](DevService &service) {
             // /me with two days left, and /pay delayed 5 s once with status 0, so the payment is
             // still pending at the 600 ms picture.
             profileWith(telegram, R"("active":true,"days_left":2,)" + fourDevices)(service);
             service.addFault({"/api/app/v1/pay", 0, "", "application/json", 5000, 1});
         },
         .settleMs = 600},
        {.name = "subscription-copied",
         .arrange = onController<SubscriptionController>(showTab(AppState::Tab::Subscription),
                                                         [](SubscriptionController &plan) { plan.copyLink(); }),
         .settleMs = 600},
        {.name = "subscription-extra-devices",
         .arrange = onController<SubscriptionController>(showDevices(), [](SubscriptionController &plan) { plan.setDeviceCount(5); })},
        {.name = "subscription-bare",
         .arrange = showTab(AppState::Tab::Subscription),
         .beforeStart = answers({{api + "/me", 200, R"({"ok":true,"subscription":{"active":true,"days_left":12,"devices":2}})",
                                  "application/json", 0, -1},
                                 {api + "/config", 200,
                                  R"({"ok":true,"crypto_enabled":true,"devices":{"base":2,"max":2,"month_price":50},)"
                                  R"("tariffs":[{"code":"1m","name":"1 месяц","price":199,"days":30}]})",
                                  "application/json", 0, -1}})},
        {.name = "subscription-crypto-disabled",
         .arrange = showTab(AppState::Tab::Subscription),
         .beforeStart = answers({{api + "/config", 200, R"({"ok":true,"crypto_enabled":true,"tariffs":[]})", "application/json", 0, -1}})},
        {.name = "subscription-pay-failed",
         .arrange = onController<SubscriptionController>(showTab(AppState::Tab::Subscription),
                                                         [](SubscriptionController &plan) { plan.pay(QStringLiteral("sbp")); }),
         .beforeStart = answers({{api + "/pay", 409, R"({"ok":false,"error":"busy","message":"Платёж уже создан. Завершите его или подождите минуту"})",
                                  "application/json", 0, 1}}),
         .settleMs = 800},
        {.name = "devices-swipe",
         .arrange = [showDevices](AppState &state, FakeEngine &engine, DevService &service, QQuickWindow &window) {
             showDevices()(state, engine, service, window);
             forEachItemOfType(window.contentItem(), "DeviceRow", [](QQuickItem *row) {
                 // value(1) returns null when the row has fewer than two children, and the row is
                 // then left alone.
                 if (row->property("label").toString() == QStringLiteral("Samsung TV"))
                     if (QQuickItem *card = row->childItems().value(1))
                         card->setX(-140); // held part-way, as a finger would
             });
         },
         .settleMs = 300},
        {.name = "devices-approve-typed",
         .arrange = [showDevices, askCode](AppState &state, FakeEngine &engine, DevService &service, QQuickWindow &window) {
             showDevices(askCode)(state, engine, service, window);
             wait(300);
             for (const char *digit : {"4", "2", "9"}) {
                 // Qt::Key_0 plus the digit's value, e.g. '4' gives Qt::Key_4; the text is set
                 // too, so the field receives the character. Only presses are sent.
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit[0] - '0'), Qt::NoModifier, QString::fromLatin1(digit));
                 QCoreApplication::sendEvent(&window, &press);
             }
         }},
        {.name = "devices-count-unknown",
         .arrange = showDevices(),
         .beforeStart = profileWith(telegram, R"("active":true,"days_left":12,"connected_devices":[{"id":1,"label":"MacBook Air"}])")},
        {.name = "devices-unbind-failed",
         .arrange = [showDevices](AppState &state, FakeEngine &engine, DevService &service, QQuickWindow &window) {
             showDevices()(state, engine, service, window);
             // Unbinds the third device; the fault answers this one request with 503 HTML.
             if (auto *devices = window.findChild<DevicesController *>())
                 devices->unbind(QStringLiteral("id:3"));
         },
         .beforeStart = answers({{api + "/devices/unbind", 503, "<html>down</html>", "text/html", 0, 1}}),
         .settleMs = 800},
        {.name = "devices-approved",
         .arrange = [showDevices](AppState &state, FakeEngine &engine, DevService &service, QQuickWindow &window) {
             showDevices()(state, engine, service, window);
             // The fault answers this one approval with success, whatever the code.
             if (auto *devices = window.findChild<DevicesController *>())
                 devices->approve(QStringLiteral("042917"));
         },
         .beforeStart = answers({{api + "/auth/tv/approve", 200, R"({"ok":true})", "application/json", 0, 1}}),
         .settleMs = 800},
        {.name = "profile-rotate-ask",
         .arrange = [](AppState &state, FakeEngine &, DevService &, QQuickWindow &window) {
             state.openTab(AppState::Tab::Profile);
             wait(300);
             forEachItemOfType(window.contentItem(), "ProfileRow", [](QQuickItem *row) {
                 // Calls the row's JavaScript handler, the one a tap on "Сменить ссылку" would
                 // call.
                 if (row->property("title").toString() == QStringLiteral("Сменить ссылку"))
                     row->property("handler").value<QJSValue>().call(); // as a tap would
             });
         },
         .settleMs = 500},
        {.name = "profile-plain",
         .arrange = [](AppState &state, FakeEngine &, DevService &, QQuickWindow &) {
             // Smart mode off before the profile opens, so the tab is built in that state.
             state.requestSmartMode(false);
             state.openTab(AppState::Tab::Profile);
         },
         .beforeStart = answers({{api + "/me", 200, R"({"ok":true,"account":{},"subscription":{"active":true,"days_left":12}})",
                                  "application/json", 0, -1},
                                 {api + "/config", 200, R"({"ok":true,"router_enabled":false,"tariffs":[]})", "application/json", 0, -1}})},
        {.name = "support-report",
         .arrange = showTab(AppState::Tab::Support),
         .errorLines = {QStringLiteral("VPN не запустился: core exited with code 23")}},
        {.name = "support-report-on",
         .arrange = onController<SupportController>(showTab(AppState::Tab::Support),
                                                    [](SupportController &support) { support.setAttach(true); }),
         .errorLines = {QStringLiteral("VPN не запустился: core exited with code 23")}},
        {.name = "support-report-sent",
         .arrange = onController<SupportController>(showTab(AppState::Tab::Support),
                                                    [](SupportController &support) {
                                                        support.setAttach(true);
                                                        support.send(QStringLiteral("Не включается VPN"));
                                                    }),
         .errorLines = {QStringLiteral("VPN не запустился: core exited with code 23")}},
        {.name = "support-no-connection",
         .arrange = showTab(AppState::Tab::Support, [](AppState &state) { detach(state.sendSupport(QStringLiteral("Алло?"))); }),
         .beforeStart = answers({{api + "/support/chat", 502, "<html>Bad Gateway</html>", "text/html", 0, 1}})},
        {.name = "support-empty-answer",
         .arrange = showTab(AppState::Tab::Support, [](AppState &state) { detach(state.sendSupport(QStringLiteral("Проверьте подписку"))); }),
         .beforeStart = answers({{api + "/support/chat", 200, R"({"ok":true})", "application/json", 0, 1}})},
        {.name = "support-long-input",
         .arrange = [](AppState &state, FakeEngine &, DevService &, QQuickWindow &window) {
             state.openTab(AppState::Tab::Support);
             wait(400);
             // The text has line breaks, so the input shows several lines.
             if (QQuickItem *input = findItem(window.contentItem(), QStringLiteral("supportInput")))
                 input->setProperty("text", QStringLiteral("Здравствуйте!\nПосле обновления VPN включается,\nно сайты не открываются."));
         }},
        {.name = "toast-replaced",
         .arrange = [](AppState &state, FakeEngine &, DevService &, QQuickWindow &window) {
             state.openTab(AppState::Tab::Profile);
             wait(300);
             // Both rotations run; the fault affects only one request, so one of them gets the 429
             // envelope.
             if (auto *profile = window.findChild<ProfileController *>()) {
                 profile->rotateLink();
                 wait(300);
                 profile->rotateLink(); // the second answer takes the first one's place
             }
         },
         .beforeStart = answers({{api + "/link/rotate", 429, R"({"ok":false,"error":"slow","message":"Слишком часто. Попробуйте через минуту"})",
                                  "application/json", 0, 1}}),
         .settleMs = 600},
    };
    // Used for every scene whose sizes list is empty.
    const QList<QSize> referenceSizes{{420, 800}, {1000, 700}, {1600, 900}};
    try {
        // A comma-separated list of scene names, e.g. "home-on,servers"; names must match exactly.
        const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(); // some scenes, for debugging
        for (const Scene &scene : scenes)
            if (only.isEmpty() || only.split(QLatin1Char(',')).contains(QLatin1String(scene.name)))
                for (const QSize &size : scene.sizes.isEmpty() ? referenceSizes : scene.sizes)
                    render(scene, size, service, outDir);
    } catch (const std::exception &e) {
        // Stops the remaining scenes; the DevService destructor still stops the server on this
        // path.
        std::cerr << e.what() << "\n";
        return 1;
    }
    service.stop();
    return 0;
}

