// What a state change costs once the real interface is bound to it: the tunnel is up and the
// window shows; once a second a traffic sample arrives and one property changes (the tunnel's
// "no reply" mark, which the home tab shows). "precise"
// lets the state notify as it does; "broadcast" also fires every notification of the state
// and its parts at each change, as one catch-all signal would. Prints the process CPU of each
// phase and their ratio.
#include "app/async.h"
#include "app/theme.h"
#include "dev_service.h"
#include "nearby/nearby_advertiser.h"
#include "nearby/nearby_scanner.h"
#include "platform/desktop_services.h"
#include "platform/host_channel.h"
#include "platform/preferences.h"
#include "state/app_activity.h"
#include "state/app_scope.h"
#include "state/app_state.h"
#include "support/fake_app_paths.h"
#include "support/fake_secure_store.h"
#include "main.h"
#include "support/fake_engine.h"
#include "ui/widgets/frame_clock.h"

#include <QGuiApplication>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>
#include <iostream>

extern void qml_register_types_Korvalink();

namespace {
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// An idle event loop: the tests' polling wait would add its own wake-ups to the figures.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every notification of one object, as a catch-all signal would reach every binding.
void notifyAll(QObject &object)
{
    const QMetaObject *meta = object.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            property.notifySignal().invoke(&object, Qt::DirectConnection);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    qml_register_types_Korvalink();
    buildTheme(application);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    DevService service;
    service.start();
    QTemporaryDir scratch;
    SettingsPreferences preferences(scratch.filePath(QStringLiteral("preferences.ini")));
    preferences.setValue(QStringLiteral("onboarded"), true);
    preferences.setValue(QStringLiteral("hint_seen"), true);
    FakeSecureStore secure;
    secure.items.insert(QStringLiteral("kl_token"), QString::fromStdString(service.newSession()));
    DesktopHostChannel host;
    FakeAppPaths paths;
    paths.support = scratch.path();
    SystemUrlOpener opener; // neither is used: nothing here opens a page, advertises or scans
    SystemClipboard clipboard;
    const std::unique_ptr<NearbyAdvertiser> nearby = makeBluetoothAdvertiser();
    const std::unique_ptr<NearbyScanner> scanner = makeBluetoothScanner();
    auto owned = std::make_unique<FakeEngine>();
    FakeEngine &engine = *owned;
    AppState state({preferences, secure, host, paths, AppActivity::instance(), opener, clipboard, *nearby, *scanner},
                   QUrl(QString::fromStdString(service.origin()) + QStringLiteral("/api/app/v1")), std::move(owned));
    AppScope::setState(&state);

    QQmlApplicationEngine qml;
    QQuickWindow *window = korvalink::loadInterface(qml);
    if (!window)
        return 1;
    FrameClock::setDisplay(window);
    AppActivity::instance().watchWindow(window);
    window->resize(420, 800);
    window->show();
    detach(state.init());
    wait(1500);
    state.requestConnect();
    wait(12000); // the orb's animations settle and the clocks rest

    auto phase = [&](bool broadcast) {
        qint64 rx = 1;
        bool stalled = false;
        auto &connection = const_cast<ConnectionState &>(state.connection());
        QTimer tick;
        tick.setInterval(1000);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            engine.publish(rx, rx);
            ++rx;
            stalled = !stalled; // one visible change a second: the "no reply" caption comes and goes
            connection.setStalled(stalled);
            if (broadcast) {
                notifyAll(state);
                notifyAll(const_cast<SessionState &>(state.session()));
                notifyAll(const_cast<Catalogue &>(state.catalogue()));
                notifyAll(const_cast<ConnectionState &>(state.connection()));
            }
        });
        const double start = cpuSeconds();
        tick.start();
        wait(seconds * 1000);
        tick.stop();
        return (cpuSeconds() - start) * 1000 / seconds;
    };
    const double precise = phase(false);
    const double broadcast = phase(true);
    std::cout << "CPU per second, connected and visible, one change a second:\n"
              << "  precise notifications   " << precise << " ms\n"
              << "  one catch-all signal    " << broadcast << " ms\n"
              << "  ratio catch-all/precise " << broadcast / std::max(precise, 1e-6) << "\n";
    state.requestDisconnect();
    wait(200);
    service.stop();
    return 0;
}

#include "notifications.moc"
