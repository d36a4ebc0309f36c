// What one frame of the connecting orb costs to paint, at the phone and television sizes:
// the item paints into a cleared image of its own size as the scene graph has it do, frame
// after frame. Prints "orb frame <size>: <ms> ms" (median of the runs).
#include "ui/widgets/connect_orb.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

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
        QImage target(int(1.5 * size), int(1.5 * size), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> runs;
        for (int run = 0; run < 9; ++run) {
            QElapsedTimer timer;
            timer.start();
            constexpr int frames = 120;
            for (int frame = 0; frame < frames; ++frame) {
                target.fill(Qt::transparent);
                QPainter painter(&target);
                orb.paint(&painter);
            }
            runs.push_back(double(timer.nsecsElapsed()) / 1e6 / frames);
        }
        std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
        std::printf("orb frame %.0f: %.3f ms\n", size, runs[runs.size() / 2]);
    }
}
