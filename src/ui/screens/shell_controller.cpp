/*
 * Holds the current tab and connects by hand to the bound state. setState breaks the old
 * connections, stores the new state, and connects tab requests and payment notices, each acted on
 * through a zero-delay timer. A payment here toasts on the next turn whether or not the window is
 * visible.
 */
#include "ui/screens/shell_controller.h"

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
            // With this as the timer's context, the switch is dropped if the controller is
            // destroyed before it fires.
            QTimer::singleShot(0, this, [this, tab] { setCurrentTab(tab); });
        }));
        m_listening.append(QObject::connect(state, &AppState::paymentCompleted, this, [this] {
            QTimer::singleShot(0, this, [this] { emit toastRequested(QStringLiteral("Оплата прошла — подписка продлена ✓")); });
        }));
    }
    emit stateChanged();
}

void ShellController::setCurrentTab(AppState::Tab tab)
{
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    emit currentTabChanged();
}
