#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppState;

// The tab shell's state: the current tab and the tabs built so far (kept alive, in the order
// first shown), and its reactions to the application state's tab requests and payments.
class ShellController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QList<int> shownTabs READ shownTabs NOTIFY shownTabsChanged)

public:
    explicit ShellController(QObject *parent = nullptr);
    ~ShellController() override;

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int index);
    QList<int> shownTabs() const { return m_shownTabs; }

signals:
    void stateChanged();
    void currentTabChanged();
    void shownTabsChanged();
    void toastRequested(const QString &text);

private:
    void _onState();

    QPointer<AppState> m_state;
    QMetaObject::Connection m_listening;
    int m_currentTab = 0;
    QList<int> m_shownTabs{0};
};
