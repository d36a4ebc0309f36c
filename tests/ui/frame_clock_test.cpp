/*
 * Tests FrameClock against the process-wide AppActivity tracker. A clock ticks only while it is
 * enabled, has a listener, the app is shown and the user is not idle, unless the tracker is held.
 * Hidden time does not advance its value, and a high rate moves it from a timer to frame-driven
 * ticks. The fixture gives the tracker the test's own clock, so idleness comes from advancing now
 * rather than from waiting.
 */
#include "support/wait_until.h"
#include "state/app_activity.h"
#include "ui/widgets/frame_clock.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {
// Every test starts visible and active, with a fake idle clock for the rest rule.
class FrameClockTest : public ::testing::Test {
protected:
    // Fake time in microseconds for the idle rule; adding 10'000'000 stands for ten idle seconds.
    qint64 now = 1'000'000;
    AppActivity &tracker = AppActivity::instance();
    QObject listener;
    int ticks = 0;

    void SetUp() override
    {
        tracker.setClockForTesting([this] { return now; });
        tracker.didChangeAppLifecycleState(AppActivity::Lifecycle::Resumed);
        tracker.poke();
    }
    // The tracker is a singleton that outlives the fixture, so it must not keep a lambda bound to
    // this test.
    void TearDown() override { tracker.setClockForTesting(nullptr); }
    void listen(FrameClock &clock) { clock.addListener(&listener, [this] { ++ticks; }); }
};
} // namespace

TEST_F(FrameClockTest, RunsOnlyWithAListenerAndStopsWithTheLast)
{
    FrameClock clock(24);
    waitUntil([] { return false; }, 120);
    EXPECT_FALSE(clock.ticking());
    // 1'000'000 / 24 = 41'666.67 microseconds, truncated to 41'666.
    EXPECT_EQ(clock.periodMicroseconds().count(), 41'666);
    listen(clock);
    listen(clock); // the same listener twice is one entry
    EXPECT_EQ(clock.listenerCount(), 1);
    EXPECT_TRUE(clock.ticking());
    EXPECT_TRUE(waitUntil([&] { return ticks >= 2; }));
    clock.removeListener(&listener);
    EXPECT_FALSE(clock.ticking());
    const int seen = ticks;
    waitUntil([] { return false; }, 120);
    EXPECT_EQ(ticks, seen);
}

TEST_F(FrameClockTest, HiddenWindowFreezesTheValueWithoutAJump)
{
    FrameClock clock(20);
    listen(clock);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; }));
    const double before = clock.value();
    tracker.didChangeAppLifecycleState(AppActivity::Lifecycle::Hidden);
    EXPECT_FALSE(clock.ticking());
    waitUntil([] { return false; }, 400);
    tracker.didChangeAppLifecycleState(AppActivity::Lifecycle::Resumed);
    EXPECT_TRUE(clock.ticking());
    const int seen = ticks;
    ASSERT_TRUE(waitUntil([&] { return ticks > seen; }));
    // At 20 fps, counting the hidden wait would add about 0.4 by itself, which is over the 0.3
    // bound.
    EXPECT_LT(clock.value() - before, 0.3); // the hidden 0.4 s did not count
}

TEST_F(FrameClockTest, TenIdleSecondsStopEveryClockUntilInput)
{
    FrameClock first(20);
    FrameClock second(12);
    QObject other;
    listen(first);
    second.addListener(&other, [] {});
    now += 10'000'000;
    // Idleness is tracked once for the whole app, so both clocks stop. They stop on a later check,
    // not at once, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return !first.ticking() && !second.ticking(); }));
    EXPECT_FALSE(tracker.active().value());
    tracker.poke(); // a mouse move
    EXPECT_TRUE(first.ticking());
    EXPECT_TRUE(second.ticking());

    tracker.hold(); // a connect keeps animations running however idle the user is
    now += 60'000'000;
    const int seen = ticks;
    ASSERT_TRUE(waitUntil([&] { return ticks > seen + 1; }));
    EXPECT_TRUE(first.ticking());
    tracker.release();
}

TEST_F(FrameClockTest, RateChangesSwitchBetweenTimerAndFrames)
{
    FrameClock clock(20);
    listen(clock);
    EXPECT_FALSE(clock.drivenByFrames());
    // 60 fps switches to frame-driven ticks, and ticks keep coming after the switch.
    clock.setFps(60);
    EXPECT_TRUE(clock.drivenByFrames());
    const int seen = ticks;
    EXPECT_TRUE(waitUntil([&] { return ticks > seen + 3; }, 1000));
    clock.setFps(20);
    EXPECT_FALSE(clock.drivenByFrames());
    EXPECT_TRUE(clock.ticking());
}

TEST_F(FrameClockTest, DisabledClockNeverRuns)
{
    FrameClock clock(20);
    listen(clock);
    clock.setEnabled(false);
    EXPECT_FALSE(clock.ticking());
    // A second disable is not counted: one enable restarts the clock.
    clock.setEnabled(false);
    EXPECT_FALSE(clock.ticking());
    clock.setEnabled(true);
    EXPECT_TRUE(clock.ticking());
}
