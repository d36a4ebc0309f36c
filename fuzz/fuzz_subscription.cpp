// Subscription document → core configuration. Whatever the document, the builder either
// refuses it with one of its failures or produces a configuration the root helper would take
// as the builder meant it: an object, no two keys equal but for ASCII case, no second spelling
// of "log", the builder's own log and inbound.
#include "vpn/xray_config.h"

#include <cstdint>
#include <cstdlib>
#include <set>

namespace {
std::string folded(std::string key)
{
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

void checkKeys(const Json &value)
{
    if (value.is_array())
        for (const Json &element : value)
            checkKeys(element);
    if (!value.is_object())
        return;
    std::set<std::string> seen;
    for (const auto &[key, member] : value.items()) {
        const std::string f = folded(key);
        if ((f == "log" && key != "log") || !seen.insert(f).second)
            std::abort();
        checkKeys(member);
    }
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
