/*
 * Tracks the current tab and turns the bound state's tab requests and payment notices into a tab
 * switch or a single toast, each deferred to the next event-loop turn. m_paymentToastDue carries a
 * payment across a hidden window. It is set when a payment arrives and consumed by _toastPayment,
 * which is scheduled at once if the window is visible, or by the visibility signal when the window
 * shows again.
 */
#include "ui/screens/shell/shell_controller.h"

#include "app/observable_bool.h"
#include "state/activity.h"
#include "ui/state_binding.h"

#include <QTimer>

ShellController::ShellController(QObject *parent) : QObject(parent) {}

void ShellController::setState(AppState *state)
{
    const bool changed = rebindState(m_state, m_listening, state, [this](AppState &s) {
        ObservableBool &visible = s.services().activity.visible();
        return QList{
            // Both after the current frame, so a request made while a screen builds lands whole.
            connect(&s, &AppState::tabRequested, this,
                    [this](AppState::Tab tab) { QTimer::singleShot(0, this, [this, tab] { setCurrentTab(tab); }); }),
            // A payment confirmed while the window is hidden is told on its first frame back.
            connect(&s, &AppState::paymentCompleted, this,
                    [this, &visible] {
                        // Set before the visibility check, so a payment made while the window is
                        // hidden still gets its toast later.
                        m_paymentToastDue = true;
                        if (visible.value())
                            QTimer::singleShot(0, this, &ShellController::_toastPayment);
                    }),
            connect(&visible, &ObservableBool::changed, this,
                    [this](bool shown) {
                        if (shown && m_paymentToastDue)
                            QTimer::singleShot(0, this, &ShellController::_toastPayment);
                    }),
        };
    });
    if (changed)
        emit stateChanged();
}

void ShellController::_toastPayment()
{
    // std::exchange clears the flag and reports whether it was set, so a payment and a visibility
    // change both scheduling a call still give one toast.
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
