// What routers and the network nearby send: a routing table, a router's page and description,
// an SSH greeting, a nearby advertisement. Any bytes give an answer or nothing, never a crash,
// and a gateway is always a home address.
#include "nearby/nearby.h"
#include "nearby/nearby_scanner.h"
#include "router/router_probe.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = QString::fromUtf8(bytes);
    if (const std::optional<QString> gateway = gatewayFromMac(text); gateway && !_homeIp(*gateway))
        std::abort();
    const QStringList parts = text.split(QChar(0));
    RouterSigns signs;
    signs.manufacturer = _xmlTag(parts.value(0), QStringLiteral("manufacturer"));
    signs.modelName = _xmlTag(parts.value(0), QStringLiteral("modelName"));
    signs.page = parts.value(1);
    signs.banner = parts.size() > 2 ? std::optional(parts[2]) : std::nullopt;
    const RouterInfo info = classifyRouter(QStringLiteral("192.168.1.1"), signs);
    if (info.guideUrl.has_value() != (info.verdict == RouterVerdict::flashable))
        std::abort();
    (void)info.name();
    NearbySighting sighting;
    sighting.manufacturerData.insert(0xFFFF, bytes.left(16));
    sighting.serviceUuids = {text.left(64)};
    if (const std::optional<QString> code = nearbyCodeOf(sighting); code && code->size() != 6)
        std::abort();
    return 0;
}
