#pragma once

#include <QImage>
#include <functional>

class QPainter;

// Qt's raster engine hands every fill of more than about a hundred spans to the global thread
// pool in slices, unless it already runs on one of the pool's threads. A picture made of many
// small antialiased edges (rings, glows, arcs) then costs more in hand-offs between threads
// than in filling, several hundred of them a frame. Painted from a pool thread, a frame is
// one hand-off.
//
// Runs `paint` on a free thread of the global pool into `frame` (sized to `painter`'s device,
// cleared, with its transform) and copies the result through `painter`, waiting for it. With
// no pool thread free at once it paints through `painter` here: it never waits behind other
// work.
void paintThroughPool(QPainter *painter, QImage &frame, const std::function<void(QPainter *)> &paint);
