/*
 * Exercises the AppActivity singleton, which tracks idle time, holds, app lifecycle and window
 * visibility. FakeClock swaps in a controllable clock counted in microseconds and removes it on
 * destruction, because the singleton outlives each test. poke resets idle time, and shouldRest
 * turns true once ten idle seconds have passed and no hold is taken. Lifecycle states and a
 * watched real window feed visible() and active(), and skipHiddenTick thins timer work while
 * hidden.
 */
#include "app/observable_bool.h"
#include "state/app_activity.h"
#include "vpn/vpn_engine.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
using Lifecycle = AppActivity::Lifecycle;

// A fake clock for the tracker, restored afterwards.
struct FakeClock {
    // Microseconds: adding 60,000,000 below shows up as 60,000,000 idle microseconds, that is 60
    // seconds.
    qint64 now = 1'000'000;
    FakeClock() { AppActivity::instance().setClockForTesting([this] { return now; }); }
    // Removing the fake clock keeps later tests on the singleton from reading this one's time.
    ~FakeClock() { AppActivity::instance().setClockForTesting(nullptr); }
};

// Counts key presses that reach the window, showing that the tracker observes input without
// swallowing it.
class KeyRecordingWindow : public QWindow {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};
} // namespace

TEST(AppActivity, RestsAfterTenIdleSecondsUnlessHeld)
{
    FakeClock clock;
    AppActivity &a = AppActivity::instance();
    a.poke();
    EXPECT_FALSE(a.shouldRest());
    clock.now += 9'999'999;
    EXPECT_FALSE(a.shouldRest());
    // 9,999,999 + 1 = 10,000,000 µs idle: resting starts at exactly ten seconds.
    clock.now += 1;
    EXPECT_TRUE(a.shouldRest());

    a.active().set(false);
    // Taking a hold marks the app active again, even after it was set inactive just above.
    a.hold();
    a.hold();
    EXPECT_TRUE(a.active().value());
    clock.now += 60'000'000;
    a.release(); // still held: no poke
    EXPECT_EQ(a.holds(), 1);
    // 60 seconds idle, yet no rest while one hold remains.
    EXPECT_FALSE(a.shouldRest());
    EXPECT_EQ(a.idleMicroseconds(), 60'000'000);
    // Releasing the last hold pokes, so idle time drops to zero.
    a.release();
    EXPECT_EQ(a.holds(), 0);
    EXPECT_EQ(a.idleMicroseconds(), 0);

    clock.now += 5;
    // An extra release keeps the count at zero instead of going negative, and it still pokes.
    a.release(); // without a hold: stays at zero, still pokes
    EXPECT_EQ(a.holds(), 0);
    EXPECT_EQ(a.idleMicroseconds(), 0);
}

TEST(AppActivity, LifecycleDrivesVisibilityAndOnlyResumePokes)
{
    FakeClock clock;
    AppActivity &a = AppActivity::instance();
    // Each step advances the clock by 1000 µs first, so idle time reads zero only if that
    // lifecycle change poked.
    const struct {
        Lifecycle state;
        bool visible;
        bool pokes;
    } steps[] = {
        {Lifecycle::Resumed, true, true},   {Lifecycle::Inactive, true, false},
        {Lifecycle::Hidden, false, false},  {Lifecycle::Paused, false, false},
        {Lifecycle::Resumed, true, true},
    };
    for (const auto &step : steps) {
        clock.now += 1000;
        a.didChangeAppLifecycleState(step.state);
        EXPECT_EQ(a.visible().value(), step.visible);
        EXPECT_EQ(a.idleMicroseconds() == 0, step.pokes);
    }
}

TEST(AppActivity, SkipHiddenTickRunsEveryFifthTickOnlyWhileHidden)
{
    for (int tick = 1; tick <= 10; ++tick)
        EXPECT_FALSE(skipHiddenTick(tick, true)) << "visible, tick " << tick;
    for (int tick = 1; tick <= 10; ++tick)
        EXPECT_EQ(skipHiddenTick(tick, false), tick % 5 != 0) << "hidden, tick " << tick;
}

TEST(AppActivity, RealWindowFeedsVisibilityAndInputWhileKeysReachTheirTarget)
{
    FakeClock clock;
    AppActivity &a = AppActivity::instance();
    KeyRecordingWindow window;
    window.resize(200, 200);
    window.show();
    // Watching starts from the window's current state, which is already shown.
    a.watchWindow(&window);
    EXPECT_TRUE(a.visible().value());

    window.hide();
    EXPECT_FALSE(a.visible().value());
    window.show();
    EXPECT_TRUE(a.visible().value());

    clock.now += 20'000'000;
    a.active().set(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // A key press 20 seconds into idleness still reaches the window, and it also marks the app
    // active and resets idle time.
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_EQ(window.keys, 1);
    EXPECT_TRUE(a.active().value());
    EXPECT_EQ(a.idleMicroseconds(), 0);
}
