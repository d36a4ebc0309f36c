#include "main.h"

#include "api/service_url.h"
#include "app/async.h"
#include "app/error_log.h"
#include "platform/app_paths.h"
#include "platform/host_channel.h"
#include "platform/keychain_store.h"
#include "platform/preferences.h"
#include "state/app_scope.h"
#include "state/app_state.h"
#include "ui/widgets/app_activity.h"
#include "vpn/vpn_engine.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

extern void qml_register_types_Korvalink();

namespace korvalink {

int main(QGuiApplication &application)
{
    // The QML module lives in this library; referencing its registration keeps it linked.
    volatile auto keepModule = &qml_register_types_Korvalink;
    Q_UNUSED(keepModule)

    SettingsPreferences preferences;
    ErrorLog::install(preferences);
    QPixmapCache::setCacheLimit(32 * 1024); // KiB

    KeychainStore secureStore;
    DesktopHostChannel host;
    SystemAppPaths paths;
    AppState state(preferences, secureStore, host, paths, apiBaseUrl(), AppState::_defaultEngine(paths));
    detach(state.init());

    appVisible = &AppActivity::instance().visible();

    AppScope::setState(&state);
    QQmlApplicationEngine engine;
    ErrorLog::watch(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalink/ui/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()))
        AppActivity::instance().watchWindow(window);

    return application.exec();
}

} // namespace korvalink
