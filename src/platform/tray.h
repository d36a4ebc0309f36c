#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct TrayMenuItem {
    QString label; // empty: a separator
    std::function<void()> action;
};

// The menu-bar (tray) icon with its tooltip and context menu. setIcon raises when the
// platform has no place for an icon.
class Tray {
public:
    virtual ~Tray() = default;
    virtual void setIcon(const QString &path) = 0;
    virtual void setTooltip(const QString &text) = 0;
    virtual void setMenu(const QList<TrayMenuItem> &items) = 0;
    virtual void destroy() = 0;
};

class QSystemTrayIcon;
class QMenu;

// QSystemTrayIcon: a left or right click opens the menu.
class SystemTray : public Tray {
public:
    SystemTray();
    ~SystemTray() override;
    void setIcon(const QString &path) override;
    void setTooltip(const QString &text) override;
    void setMenu(const QList<TrayMenuItem> &items) override;
    void destroy() override;

private:
    void releaseMenu();
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
};
