#include "ui/screens/shell/shell_controller.h"

#include "app/observable_bool.h"
#include "state/activity.h"

#include <QTimer>

ShellController::ShellController(QObject *parent) : QObject(parent) {}

ShellController::~ShellController()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_listening))
        disconnect(connection);
}

void ShellController::setState(AppState *state)
{
    if (state == m_state)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_listening))
        disconnect(connection);
    m_listening.clear();
    m_state = state;
    if (state) {
        // Both after the current frame, so a request made while a screen builds lands whole.
        m_listening.append(QObject::connect(state, &AppState::tabRequested, this, [this](AppState::Tab tab) {
            QTimer::singleShot(0, this, [this, tab] { setCurrentTab(tab); });
        }));
        // A payment confirmed while the window is hidden is told on its first frame back.
        ObservableBool &visible = state->services().activity.visible();
        m_listening.append(QObject::connect(state, &AppState::paymentCompleted, this, [this, &visible] {
            m_paymentToastDue = true;
            if (visible.value())
                QTimer::singleShot(0, this, &ShellController::_toastPayment);
        }));
        m_listening.append(QObject::connect(&visible, &ObservableBool::changed, this, [this](bool shown) {
            if (shown && m_paymentToastDue)
                QTimer::singleShot(0, this, &ShellController::_toastPayment);
        }));
    }
    emit stateChanged();
}

void ShellController::_toastPayment()
{
    if (!std::exchange(m_paymentToastDue, false))
        return;
    emit toastRequested(QStringLiteral("Оплата прошла — подписка продлена ✓"));
}

void ShellController::setCurrentTab(AppState::Tab tab)
{
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    emit currentTabChanged();
}
