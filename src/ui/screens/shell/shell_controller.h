#pragma once

#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The tab shell's state: the current tab, and its reactions to the application state's tab
// requests and completed payments.
class ShellController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(AppState::Tab currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)

public:
    explicit ShellController(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    AppState::Tab currentTab() const { return m_currentTab; }
    void setCurrentTab(AppState::Tab tab);

signals:
    void stateChanged();
    void currentTabChanged();
    void toastRequested(const QString &text);

private:
    void _toastPayment();

    QPointer<AppState> m_state;
    QList<QMetaObject::Connection> m_listening;
    AppState::Tab m_currentTab = AppState::Tab::Home;
    bool m_paymentToastDue = false;
};
