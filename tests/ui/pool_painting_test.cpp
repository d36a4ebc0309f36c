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

QImage canvas()
{
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
} // namespace

// The picture is the one painted directly: on a pool thread when one is free, here (without
// waiting) when none is.
TEST(PoolPainting, SamePictureOnAPoolThreadOrHere)
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    QImage direct = canvas();
    {
        QPainter painter(&direct);
        painter.scale(2, 2);
        picture(&painter);
    }
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "every pool thread busy" : "a pool thread free");
        QSemaphore started, finish;
        if (busy) {
            pool.setMaxThreadCount(1);
            pool.start([&] {
                started.release();
                finish.acquire();
            });
            started.acquire();
        }
        bool onPool = false;
        QImage frame;
        QImage through = canvas();
        {
            QPainter painter(&through);
            painter.scale(2, 2);
            paintThroughPool(&painter, frame, [&](QPainter *onThread) {
                onPool = pool.contains(QThread::currentThread());
                finish.release(); // Qt's own fills need the pool again
                picture(onThread);
            });
        }
        pool.waitForDone();
        pool.setMaxThreadCount(threads);
        EXPECT_EQ(onPool, !busy);
        EXPECT_TRUE(through == direct);
    }
}
