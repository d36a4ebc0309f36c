#include "support/wait_until.h"
#include "ui/widgets/connect_orb.h"

#include <gtest/gtest.h>

TEST(OrbPainter, StatusChangesShakeBurstAndPace)
{
    OrbPainter orb;
    enum { off, connecting, on, error };
    orb.setStatus(connecting);
    EXPECT_EQ(orb.clock().fps(), 60);
    EXPECT_FALSE(orb.shaking());
    orb.setStatus(on);
    EXPECT_EQ(orb.clock().fps(), 20);
    EXPECT_TRUE(orb.bursting());
    EXPECT_EQ(OrbPainter::iconFor(on), OrbPainter::Shield);
    orb.setStatus(error);
    EXPECT_TRUE(orb.shaking());
    ASSERT_TRUE(waitUntil([&] { return !orb.shaking(); }, 2000));
    orb.setStatus(error); // unchanged: no second shake
    EXPECT_FALSE(orb.shaking());
    ASSERT_TRUE(waitUntil([&] { return orb.tint() == OrbPainter::statusColor(error); }, 2000));
    orb.setCalm(true);
    EXPECT_FALSE(orb.clock().enabled());
}
