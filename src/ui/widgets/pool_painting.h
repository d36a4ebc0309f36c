#pragma once

#include <functional>

// Qt's raster engine hands every fill of more than about a hundred spans to the global thread
// pool in slices, unless it already runs on one of the pool's threads. A picture made of many
// small antialiased edges (rings, glows, arcs) then costs more in hand-offs between threads
// than in filling, several hundred of them a frame. Painted from a pool thread, a frame is
// one hand-off.
//
// Runs `work` on a free thread of the global pool and waits for it. Returns false, without
// running it, when no pool thread is free at once: the caller paints where it is and never
// waits behind other work (Qt's own fills need the pool too).
bool runOnFreePoolThread(const std::function<void()> &work);
