/*
 * Puts the application in the system tray. start sets the icon, rebuilds the tooltip and menu on
 * every VPN status change, and turns the window's close button into hiding. quit switches the VPN
 * off first, then destroys the tray and the window. It lifts the close guard before destroying the
 * window, so the destruction is not turned into a hide.
 */
#include "ui/screens/shell/desktop_shell.h"

#include "app/async.h"
#include "platform/tray.h"
#include "platform/window_control.h"

#include <QDebug>

DesktopShell::DesktopShell(AppState &state, Tray &tray, WindowControl &window, QObject *parent)
    : QObject(parent), m_state(state), m_tray(tray), m_window(window)
{
}

bool DesktopShell::vpnCountsAsOn(AppState::VpnStatus status)
{
    // Connecting counts as on, so the menu offers switching off while a connection is still being
    // made.
    return status == AppState::VpnStatus::On || status == AppState::VpnStatus::Connecting;
}

bool DesktopShell::start()
{
    // A std::exception from any step skips the rest. The close guard is set last, so a failed tray
    // leaves the close button really closing.
    try {
        m_tray.setIcon(QString::fromLatin1(iconPath));
        connect(&m_state.connection(), &ConnectionState::statusChanged, this, &DesktopShell::_refresh);
        _refresh();
        m_window.onCloseRequested = [this] { m_window.hide(); };
        m_window.setPreventClose(true);
        return true;
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("DesktopShell: значок не создан, окно по крестику закрывается: ")
                + QString::fromUtf8(e.what());
        return false;
    }
}

void DesktopShell::_refresh()
{
    const bool on = vpnCountsAsOn(m_state.connection().status());
    m_tray.setTooltip(on ? QStringLiteral("Korvalink — VPN включён") : QStringLiteral("Korvalink — VPN выключен"));
    // The whole menu is rebuilt each time. The toggle captures on, so it acts on the status the
    // menu was built for.
    m_tray.setMenu({
        {QStringLiteral("Открыть Korvalink"), [this] { _showWindow(); }},
        {on ? QStringLiteral("Выключить VPN") : QStringLiteral("Включить VPN"),
         [this, on] { on ? m_state.requestDisconnect() : m_state.requestConnect(); }},
        {QString(), {}},
        {QStringLiteral("Выйти (VPN выключится)"), [this] { detach(quit()); }},
    });
}

void DesktopShell::_showWindow()
{
    m_window.show();
    m_window.focus();
}

QCoro::Task<> DesktopShell::quit()
{
    if (m_state.connection().status() != AppState::VpnStatus::Off)
        co_await m_state.disconnectVpn();
    m_tray.destroy();
    m_window.setPreventClose(false);
    m_window.destroy();
}
