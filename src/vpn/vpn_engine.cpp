#include "vpn/vpn_engine.h"

#include "app/observable_bool.h"

QPointer<ObservableBool> appVisible;

bool skipHiddenTick(int tick)
{
    if (!appVisible || appVisible->value())
        return false;
    return ((tick % 5) + 5) % 5 != 0;
}
