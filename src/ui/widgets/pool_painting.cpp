/*
 * Hands `work` to a free global-pool thread and blocks until it ends, or declines at once when no
 * thread is free.
 */
#include "ui/widgets/pool_painting.h"

#include <QSemaphore>
#include <QThreadPool>

bool runOnFreePoolThread(const std::function<void()> &work)
{
    QSemaphore done;
    const bool started = QThreadPool::globalInstance()->tryStart([&] {
        work();
        done.release();
    });
    if (started)
        done.acquire();
    return started;
}
