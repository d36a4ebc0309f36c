/*
 * While hidden, ticks 5, 10 and 15 run; the double modulo maps tick -3 to 2.
 */
#include "vpn/vpn_engine.h"

bool skipHiddenTick(int tick, bool visible) { return !visible && ((tick % 5) + 5) % 5 != 0; }
