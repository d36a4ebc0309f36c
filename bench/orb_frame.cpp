// What one frame of the connecting orb costs to paint, at the phone and television sizes:
// the item paints into a cleared image of its own size as it does for the scene graph, frame
// after frame. Prints "orb frame <size>: <ms> ms" (median of the runs): processor time, every
// thread's, so work handed to other threads counts too.
#include "ui/widgets/connect_orb.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
double processMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    for (const qreal size : {210.0, 440.0}) {
        OrbPainter orb;
        orb.setSize(size);
        orb.setSize(size);
        orb.setWidth(1.5 * size);
        orb.setHeight(1.5 * size);
        orb.setStatus(1); // connecting: every layer moves
        QEventLoop settle; // its change of colour has finished
        QTimer::singleShot(600, &settle, &QEventLoop::quit);
        settle.exec();
        QImage target(int(1.5 * size), int(1.5 * size), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> runs;
        for (int run = 0; run < 9; ++run) {
            const double start = processMilliseconds();
            constexpr int frames = 120;
            for (int frame = 0; frame < frames; ++frame) {
                target.fill(Qt::transparent);
                orb.render(target);
            }
            runs.push_back((processMilliseconds() - start) / frames);
        }
        std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
        std::printf("orb frame %.0f: %.3f ms\n", size, runs[runs.size() / 2]);
    }
}
