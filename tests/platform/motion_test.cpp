// GLib's headers come before Qt's: they use "signals" as a member name.
#include <gio/gio.h>

#include "platform/motion.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

TEST(Motion, FollowsTheDesktopAnimationSettingUnlessOverridden)
{
    // The desktop's settings in memory, so the real ones are neither read nor touched.
    qputenv("GSETTINGS_BACKEND", "memory");
    qunsetenv("KORVALINK_REDUCE_MOTION");
    GSettings *desktop = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_boolean(desktop, "enable-animations", TRUE);

    Motion &motion = Motion::instance();
    EXPECT_FALSE(motion.calm());
    g_settings_set_boolean(desktop, "enable-animations", FALSE); // changed while running
    EXPECT_TRUE(waitUntil([&] { return motion.calm(); }, 2000));

    qputenv("KORVALINK_REDUCE_MOTION", "0");
    motion.refresh();
    EXPECT_FALSE(motion.calm());
    qputenv("KORVALINK_REDUCE_MOTION", "1");
    g_settings_set_boolean(desktop, "enable-animations", TRUE);
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(motion.calm());
    qunsetenv("KORVALINK_REDUCE_MOTION");
    motion.refresh();
    EXPECT_FALSE(motion.calm());
    g_object_unref(desktop);
}
