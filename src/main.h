#pragma once

#include <functional>
#include <memory>

class AppState;
class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;
class SecureStore;
class VpnEngine;

namespace korvalink {
// What a host other than the shipped program (the benchmarks) puts in place of the system's
// parts; everything left empty is the real one.
struct StartSeams {
    SecureStore *secureStore = nullptr;                  // the keychain
    std::function<std::unique_ptr<VpnEngine>()> engine;  // the system's tunnel
    std::function<void(AppState &, QQuickWindow &)> shown; // right after the window is shown
};

// Loads the interface into `engine` (with the import path of the program's module); its
// window, or null when it did not load.
QQuickWindow *loadInterface(QQmlApplicationEngine &engine);

// The entry of the application library: wires the state, the error log and the activity
// tracker, shows the interface, and runs the event loop until the program ends.
int main(QGuiApplication &application, const StartSeams &seams = {});
} // namespace korvalink
