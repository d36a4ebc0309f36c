// Subscription document → core configuration. Whatever the document, the builder either
// refuses it with one of its failures or produces a configuration the root helper would take
// as the builder meant it: an object, no two keys equal but for ASCII case, no second spelling
// of "log", the builder's own log and inbound.
#include "vpn/xray_config.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {
// An oracle of its own, not the builder's code: the key rules as the helper's validator states
// them, checked on the finished configuration.
bool asciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

void checkKeys(const Json &value)
{
    if (value.is_object()) {
        std::map<std::string, int> spellings;
        for (const auto &[key, member] : value.items()) {
            std::string lower = key;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return asciiUpper(c) ? char(c | 0x20) : c; });
            if (++spellings[lower] > 1 || (lower == "log" && key != "log"))
                std::abort();
        }
    }
    if (value.is_structured())
        for (const Json &member : value)
            checkKeys(member);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool smart = data[0] & 1;
    const std::optional<QString> country = data[0] & 2 ? std::optional<QString>(QStringLiteral("Германия")) : std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QString built;
    try {
        built = buildXrayConfig(text, QStringLiteral("/geo"), country, smart);
    } catch (const Json::exception &) {
        return 0;
    } catch (const JsonTooDeep &) {
        return 0;
    } catch (const SubscriptionFormatError &) {
        return 0;
    } catch (const CountryUnavailable &) {
        return 0;
    }
    const Json config = Json::parse(built.toStdString());
    if (!config.is_object() || config["log"] != Json{{"loglevel", "warning"}} || config["inbounds"].size() != 1
        || config["env"]["xray.location.asset"] != "/geo")
        std::abort();
    checkKeys(config);
    return 0;
}
