#include "ui/widgets/pool_painting.h"

#include <QPainter>
#include <QRadialGradient>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {
// Many small antialiased spans, a gradient and a transform: what the raster engine would
// otherwise split across threads.
void picture(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(60, 60), 50);
    glow.setColorAt(0, QColor(80, 120, 255, 160));
    glow.setColorAt(1, QColor(80, 120, 255, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(glow);
    painter->drawEllipse(QPointF(60, 60), 50, 50);
    painter->setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 4; ++ring) {
        painter->setPen(QPen(QColor(255, 255, 255, 60 * (ring + 1)), 1.4));
        painter->drawEllipse(QPointF(60.3, 59.7), 30 + 6.5 * ring, 30 + 6.5 * ring);
    }
}

QImage paintedAtTwice()
{
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(2, 2);
    picture(&painter);
    return image;
}
} // namespace

// On a free pool thread the work runs there and paints the same picture as here; with every
// pool thread busy it is not run, so the caller paints where it is instead of waiting.
TEST(PoolPainting, RunsOnAFreePoolThreadOrNotAtAll)
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    const QImage here = paintedAtTwice();
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "every pool thread busy" : "a pool thread free");
        pool.waitForDone(); // the pool is the whole program's: earlier work may still be in it
        QSemaphore started, finish;
        if (busy) {
            pool.setMaxThreadCount(1);
            pool.start([&] {
                started.release();
                finish.acquire();
            });
            started.acquire();
        }
        bool ran = false, onPool = false;
        QImage there;
        const bool run = runOnFreePoolThread([&] {
            ran = true;
            onPool = pool.contains(QThread::currentThread());
            there = paintedAtTwice();
        });
        finish.release();
        pool.waitForDone();
        pool.setMaxThreadCount(threads);
        EXPECT_EQ(run, !busy);
        EXPECT_EQ(ran, !busy);
        EXPECT_EQ(onPool, !busy);
        if (!busy) {
            EXPECT_TRUE(there == here);
        }
    }
}
