// netstat output → the tunnel's counters: any text gives counters from a "utun123" link line
// or nothing, never a crash.
#include "vpn/netstat_counters.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    if (parseNetstatCounters(text) && !text.contains(QLatin1String("utun123")))
        std::abort();
    return 0;
}
