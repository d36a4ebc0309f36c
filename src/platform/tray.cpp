/*
 * Drives a QSystemTrayIcon that is created on the first setIcon. Tooltips and menus are ignored
 * until the icon exists. Old menus and the icon itself go to deleteLater rather than being
 * deleted, since a menu action may be the code calling in.
 */
#include "platform/tray.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <stdexcept>

SystemTray::SystemTray() = default;

SystemTray::~SystemTray() { destroy(); }

void SystemTray::setIcon(const QString &path)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        throw std::runtime_error("в системе нет области для значков");
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        // The icon is the connection's context, so the handler goes away with it. Any activation
        // reason pops up the current menu at the cursor.
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(), [this](QSystemTrayIcon::ActivationReason) {
            if (m_menu)
                m_menu->popup(QCursor::pos());
        });
    }
    QIcon icon(path);
    icon.setIsMask(false); // shown in its own colours
    m_icon->setIcon(icon);
    m_icon->show();
}

void SystemTray::setTooltip(const QString &text)
{
    if (m_icon)
        m_icon->setToolTip(text);
}

void SystemTray::setMenu(const QList<TrayMenuItem> &items)
{
    if (!m_icon)
        return;
    auto menu = std::make_unique<QMenu>();
    for (const TrayMenuItem &item : items) {
        // An empty label becomes a separator, and its action is never connected.
        if (item.label.isEmpty())
            menu->addSeparator();
        else
            QObject::connect(menu->addAction(item.label), &QAction::triggered, menu.get(), item.action);
    }
    // The icon points at the new menu before the old one is released, so it never holds a menu
    // that has been freed.
    m_icon->setContextMenu(menu.get());
    releaseMenu();
    m_menu = std::move(menu);
}

void SystemTray::destroy()
{
    if (m_icon)
        m_icon->hide();
    releaseMenu();
    if (m_icon)
        m_icon.release()->deleteLater();
}

void SystemTray::releaseMenu()
{
    // A menu item's own action replaces or removes the menu (the VPN switch, quitting): the
    // old one is still inside its "triggered" then.
    if (m_menu)
        m_menu.release()->deleteLater();
}
