/*
 * Builds the program in a fixed order: preferences and the error log, then theme and
 * accessibility, then the platform services handed to AppState, whose init runs detached. Only
 * after that is the QML interface loaded, the shell started and the window shown. Each StartSeams
 * member left empty falls back to the real keychain, the default engine or no callback. The
 * services are locals of this function, so they outlive the event loop that application.exec()
 * runs at the end.
 */
#include "main.h"

#include "api/service_url.h"
#include "app/async.h"
#include "app/error_log.h"
#include "app/theme.h"
#include "nearby/nearby_advertiser.h"
#include "nearby/nearby_scanner.h"
#include "platform/app_paths.h"
#include "platform/desktop_services.h"
#include "platform/host_channel.h"
#include "platform/keychain_store.h"
#include "platform/preferences.h"
#include "platform/tray.h"
#include "platform/window_control.h"
#include "state/app_scope.h"
#include "state/app_activity.h"
#include "state/app_state.h"
#include "ui/accessibility.h"
#include "ui/screens/shell/desktop_shell.h"
#include "ui/widgets/frame_clock.h"
#include "vpn/vpn_engine.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

extern void qml_register_types_Korvalink();

namespace korvalink {

QQuickWindow *loadInterface(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml")); // where the module's qmldir lives (not a default in 6.4)
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalink/ui/screens/shell/KorvalinkApp.qml")));
    // Null when nothing loaded, and also when the first root object is not a QQuickWindow, since
    // qobject_cast then yields null.
    return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
}

int main(QGuiApplication &application, const StartSeams &seams)
{
    // The QML module lives in this library; referencing its registration keeps it linked.
    volatile auto keepModule = &qml_register_types_Korvalink;
    Q_UNUSED(keepModule)

    SettingsPreferences preferences;
    ErrorLog::install(preferences);
    // 32 × 1024 KiB, so the pixmap cache may hold 32 MiB.
    QPixmapCache::setCacheLimit(32 * 1024); // KiB
    buildTheme(application);
    installAccessibility();

    KeychainStore keychain;
    // A seam's store is only borrowed and must outlive this function; the local keychain is built
    // either way.
    SecureStore &secureStore = seams.secureStore ? *seams.secureStore : keychain;
    DesktopHostChannel host;
    SystemAppPaths paths;
    AppActivity &activity = AppActivity::instance();
    SystemUrlOpener urlOpener;
    SystemClipboard clipboard;
    const std::unique_ptr<NearbyAdvertiser> nearby = makeBluetoothAdvertiser();
    const std::unique_ptr<NearbyScanner> nearbyScanner = makeBluetoothScanner();
    AppState state({preferences, secureStore, host, paths, activity, urlOpener, clipboard, *nearby, *nearbyScanner},
                   apiBaseUrl(),
                   seams.engine ? seams.engine() : AppState::defaultEngine(paths, activity.visible()));
    // Started and not awaited, so the interface below loads while init may still be under way.
    detach(state.init());

    AppScope::setState(&state);
    QQmlApplicationEngine engine;
    ErrorLog::watch(engine);
    QQuickWindow *window = loadInterface(engine);
    // Returns before any tray or shell is made, and without running the event loop.
    if (!window)
        return 1;

    SystemTray tray;
    QuickWindowControl windowControl(window);
    DesktopShell shell(state, tray, windowControl);
    // When the shell starts, or on macOS whatever start returns, the window keeps its usual close
    // behaviour.
    if (!shell.start()) {
#ifndef Q_OS_MACOS
        // Without a tray and without a Dock there is no way back to a closed window: closing
        // it ends the program, after switching the VPN off.
        windowControl.onCloseRequested = [&shell] { detach(shell.quit()); };
        windowControl.setPreventClose(true);
#endif
    }

    activity.watchWindow(window);
    FrameClock::setDisplay(window);
    if (qEnvironmentVariableIsSet("KORVALINK_REPORT_FIRST_FRAME")) // for the start-up benchmark
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { qInfo("first frame"); },
                         Qt::SingleShotConnection);
    window->show();
    // Runs after show() but before application.exec() starts the event loop.
    if (seams.shown)
        seams.shown(state, *window);
    return application.exec();
}

} // namespace korvalink
