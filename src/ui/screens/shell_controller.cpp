#include "ui/screens/shell_controller.h"

#include "state/app_state.h"

#include <QTimer>

ShellController::ShellController(QObject *parent) : QObject(parent) {}

ShellController::~ShellController() { disconnect(m_listening); }

void ShellController::setState(AppState *state)
{
    if (state == m_state)
        return;
    disconnect(m_listening);
    m_state = state;
    if (state)
        m_listening = connect(state, &AppState::changed, this, &ShellController::_onState);
    emit stateChanged();
    if (state)
        _onState();
}

void ShellController::setCurrentTab(int index)
{
    if (index < 0 || index > 3 || index == m_currentTab)
        return;
    m_currentTab = index;
    if (!m_shownTabs.contains(index)) {
        m_shownTabs.append(index);
        emit shownTabsChanged();
    }
    emit currentTabChanged();
}

void ShellController::_onState()
{
    if (!m_state)
        return;
    const int requested = m_state->takeRequestedTab();
    if (requested >= 0 && requested != m_currentTab)
        QTimer::singleShot(0, this, [this, requested] { setCurrentTab(requested); });
    if (m_state->takePaymentDone())
        QTimer::singleShot(0, this, [this] { emit toastRequested(QStringLiteral("Оплата прошла — подписка продлена ✓")); });
}
