/*
 * Checks how ShellController reacts to AppState signals. A tab request takes effect only after the
 * current event-loop pass, and a request for the tab already shown emits nothing. Each payment
 * confirmation becomes one toast, held back while the window is hidden. The fixture's activity
 * object toggles visibility.
 */
#include "support/state_fixture.h"
#include "ui/screens/shell/shell_controller.h"

#include <QSignalSpy>

using ShellControllerTest = StateFixture;
using Tab = AppState::Tab;

TEST_F(ShellControllerTest, TabRequestsSwitchAfterTheFrame)
{
    AppState &s = make();
    runTask(s.init());
    settle();
    ShellController shell;
    shell.setState(&s);
    EXPECT_EQ(shell.currentTab(), Tab::Home);

    s.openTab(Tab::Subscription);
    EXPECT_EQ(shell.currentTab(), Tab::Home); // after the current frame
    ASSERT_TRUE(waitUntil([&] { return shell.currentTab() == Tab::Subscription; }));

    QSignalSpy switched(&shell, &ShellController::currentTabChanged);
    s.openTab(Tab::Subscription); // the current tab: nothing changes
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(switched.count(), 0);

    s.openSupport(QStringLiteral("Не работает"));
    ASSERT_TRUE(waitUntil([&] { return shell.currentTab() == Tab::Support; }));
}

TEST_F(ShellControllerTest, ACompletedPaymentIsToastedOnce)
{
    AppState &s = make();
    ShellController shell;
    shell.setState(&s);
    QSignalSpy toasts(&shell, &ShellController::toastRequested);
    emit s.paymentCompleted();
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toasts.first().first().toString(), QStringLiteral("Оплата прошла — подписка продлена ✓"));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(toasts.count(), 1);

    // Confirmed while the window is hidden: told once, when the window shows again.
    activity.visible().set(false);
    // Hidden, the confirmation is held back; showing the window delivers it once, and a later hide
    // and show adds nothing.
    emit s.paymentCompleted();
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(toasts.count(), 1);
    activity.visible().set(true);
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 2; }));
    activity.visible().set(false);
    activity.visible().set(true);
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(toasts.count(), 2);

    // With its state cleared the shell stops listening, so later signals produce no toast.
    shell.setState(nullptr); // a shell that no longer listens
    emit s.paymentCompleted();
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(toasts.count(), 2);
}
