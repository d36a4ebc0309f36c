#pragma once

#include "state/app_state.h"

#include <QCoroTask>
#include <QObject>

class Tray;
class WindowControl;

// The desktop behaviour: a tray icon whose tooltip and menu follow the VPN status, a close
// button that only hides the window, and a quit that switches the VPN off first.
class DesktopShell : public QObject {
    Q_OBJECT
public:
    static constexpr const char *iconPath = ":/assets/tray/tray.png";

    DesktopShell(AppState &state, Tray &tray, WindowControl &window, QObject *parent = nullptr);

    // Never fails: a set-up failure is written to the debug console. Returns whether the
    // tray and the hide-on-close behaviour are in place.
    bool start();

    // Switches the VPN off, then removes the tray icon and closes the window.
    QCoro::Task<> quit();
    static bool vpnCountsAsOn(AppState::VpnStatus status);

private:
    void _refresh();
    void _showWindow();
    AppState &m_state;
    Tray &m_tray;
    WindowControl &m_window;
};
