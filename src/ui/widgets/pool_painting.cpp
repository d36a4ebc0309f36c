#include "ui/widgets/pool_painting.h"

#include <QPaintDevice>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

void paintThroughPool(QPainter *painter, QImage &frame, const std::function<void(QPainter *)> &paint)
{
    const QSize size(painter->device()->width(), painter->device()->height());
    if (frame.size() != size)
        frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
    const QTransform transform = painter->deviceTransform();
    QSemaphore done;
    const bool started = QThreadPool::globalInstance()->tryStart([&] {
        frame.fill(Qt::transparent);
        QPainter onPool(&frame);
        onPool.setTransform(transform);
        paint(&onPool);
        onPool.end();
        done.release();
    });
    if (!started) {
        paint(painter);
        return;
    }
    done.acquire();
    painter->save();
    painter->resetTransform();
    painter->drawImage(0, 0, frame);
    painter->restore();
}
