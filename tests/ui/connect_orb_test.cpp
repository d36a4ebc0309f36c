#include "support/wait_until.h"
#include "ui/widgets/connect_orb.h"

#include <QPainter>
#include <QTest>
#include <QtMath>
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

namespace {
QImage painted(OrbPainter &orb, qreal scale)
{
    QImage image(QSize(qCeil(orb.width() * scale), qCeil(orb.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    orb.paint(&painter);
    return image;
}
} // namespace

// The still part of the orb is kept between frames: after any change of status, size or
// resolution it must look exactly as an orb painted afresh with those settings.
TEST(OrbPainter, KeptBodyFollowsStatusSizeAndResolution)
{
    enum { off, connecting, on, error };
    struct Step {
        int status;
        qreal size;
        qreal scale;
    };
    OrbPainter kept;
    kept.setCalm(true); // a still clock: both orbs show the same moment
    for (const Step step : {Step{off, 210, 1}, Step{on, 210, 1}, Step{on, 170, 1}, Step{on, 170, 2}, Step{error, 170, 2}}) {
        SCOPED_TRACE(testing::Message() << "status " << step.status << ", size " << step.size << ", scale " << step.scale);
        OrbPainter fresh;
        fresh.setCalm(true);
        for (OrbPainter *orb : {&kept, &fresh}) {
            orb->setStatus(step.status);
            orb->setSize(step.size);
            orb->setWidth(1.5 * step.size); // as the page lays it out
            orb->setHeight(1.5 * step.size);
        }
        QTest::qWait(1000); // tint, icon, burst and shake have finished
        (void)painted(kept, step.scale); // a frame that fills the kept body, then one that reuses it
        EXPECT_EQ(painted(kept, step.scale), painted(fresh, step.scale));
    }
}
