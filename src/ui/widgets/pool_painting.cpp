#include "ui/widgets/pool_painting.h"

#include <QPaintDevice>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

void paintThroughPool(QPainter *painter, QImage &frame, const std::function<void(QPainter *)> &paint)
{
    const QSize size(painter->device()->width(), painter->device()->height());
    const QTransform transform = painter->deviceTransform();
    QSemaphore done;
    const bool started = QThreadPool::globalInstance()->tryStart([&] {
        if (frame.size() != size) // only once a pool thread took it: painted here, none is needed
            frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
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
