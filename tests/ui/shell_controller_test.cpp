#include "support/state_fixture.h"
#include "ui/screens/shell_controller.h"

#include <QSignalSpy>

using ShellControllerTest = StateFixture;

TEST_F(ShellControllerTest, TabRequestsSwitchAfterTheFrameAndAreTakenOnce)
{
    AppState &s = make();
    runTask(s.init());
    settle();
    ShellController shell;
    shell.setState(&s);
    EXPECT_EQ(shell.shownTabs(), QList<int>{0});

    s.openTab(1);
    EXPECT_EQ(s.requestedTab(), -1);
    EXPECT_EQ(shell.currentTab(), 0); // after the current frame
    ASSERT_TRUE(waitUntil([&] { return shell.currentTab() == 1; }));
    EXPECT_EQ(shell.shownTabs(), (QList<int>{0, 1}));

    QSignalSpy switched(&shell, &ShellController::currentTabChanged);
    s.openTab(1); // the current tab: nothing changes
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(s.requestedTab(), -1);

    shell.setCurrentTab(3);
    shell.setCurrentTab(0);
    EXPECT_EQ(shell.shownTabs(), (QList<int>{0, 1, 3})); // built once, in the order first shown
}
