#include "vpn/xray_config.h"

#include "vpn/subscription_outline.h"

#include <set>
#include <vector>

namespace {
const char *const tunTag = "tun-in";
const char *const russianResolver = "77.88.8.8";

// The value under `key` as the given JSON type, or `fallback` when the key is absent.
// A present value of another type is the caller's type error.
Json copyOf(const Json &object, const char *key, Json::value_t type, Json fallback)
{
    const auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (it->type() != type)
        throw Json::type_error::create(302, std::string("\"") + key + "\" has the wrong type", &*it);
    return *it;
}

const Json::array_t &listOf(const Json &value, const char *what)
{
    if (!value.is_array())
        throw Json::type_error::create(302, std::string(what) + " is not a list", &value);
    return value.get_ref<const Json::array_t &>();
}

// How a profile's "remarks" read: plain strings as written, anything else as the parser gives it.
QString labelOf(const ProfileSpan &profile)
{
    if (!profile.remarks)
        return {};
    const std::string_view remarks = *profile.remarks;
    if (remarks.front() == '"' && remarks.find('\\') == std::string_view::npos)
        return QString::fromUtf8(remarks.data() + 1, qsizetype(remarks.size()) - 2);
    return jsonText(parseJson(remarks));
}

// The chosen profile. Only that one is built; the rest of the document is checked, not built.
Json chooseProfile(const std::string &subscription, const std::optional<QString> &country)
{
    const std::optional<std::vector<ProfileSpan>> profiles = outlineProfiles(subscription);
    if (!profiles) {
        // The outline refuses only what the parser refuses: the parser says what is wrong.
        parseJson(subscription);
        throw SubscriptionFormatError("подписка не прочитана"); // were the two ever to disagree
    }
    if (profiles->empty())
        throw SubscriptionFormatError("в подписке нет профилей");
    if (!country)
        return parseJson(profiles->front().text);
    const QString wanted = _plain(*country);
    for (const ProfileSpan &profile : *profiles)
        if (_plain(labelOf(profile)) == wanted)
            return parseJson(profile.text);
    throw CountryUnavailable();
}

Json tunInbound()
{
    Json settings = Json::object();
    settings["name"] = "utun123";
    settings["mtu"] = 1500;
    settings["gateway"] = {"172.19.0.1/30", "fdfe:dcba:9876::1/126"};
    settings["dns"] = {"1.1.1.1", "8.8.8.8"};
    settings["autoSystemRoutingTable"] = {"0.0.0.0/0", "::/0"};
    Json sniffing = Json::object();
    sniffing["enabled"] = true;
    sniffing["destOverride"] = {"http", "tls", "quic"};
    sniffing["routeOnly"] = false;
    Json inbound = Json::object();
    inbound["tag"] = tunTag;
    inbound["protocol"] = "tun";
    inbound["settings"] = settings;
    inbound["sniffing"] = sniffing;
    return inbound;
}

bool isDnsOutbound(const Json &outbound)
{
    if (!outbound.is_object())
        return false;
    const auto protocol = outbound.find("protocol");
    return protocol != outbound.end() && *protocol == "dns";
}

// Appends the core's DNS outbound when the profile has none; returns the DNS outbound's tag.
Json ensureDnsOutbound(Json &outbounds)
{
    listOf(outbounds, "\"outbounds\"");
    for (const Json &outbound : outbounds)
        if (isDnsOutbound(outbound))
            return outbound.value("tag", Json());
    Json dns = Json::object();
    dns["protocol"] = "dns";
    dns["tag"] = "dns-out";
    outbounds.push_back(dns);
    return "dns-out";
}

Json routingWith(Json routing, const Json &dnsTag, bool smart)
{
    Json dnsRule = Json::object();
    dnsRule["type"] = "field";
    dnsRule["inboundTag"] = {tunTag};
    dnsRule["port"] = "53";
    dnsRule["outboundTag"] = dnsTag;
    Json rules = Json::array({dnsRule});
    const auto existing = routing.find("rules");
    if (existing != routing.end())
        for (const Json &rule : listOf(*existing, "routing \"rules\""))
            if (smart || !_isRussianRule(rule))
                rules.push_back(rule);
    routing["rules"] = rules;
    return routing;
}

Json dnsWith(const Json &profile, bool smart)
{
    const Json dns = copyOf(profile, "dns", Json::value_t::object, Json());
    const auto servers = dns.is_object() ? dns.find("servers") : Json::const_iterator();
    const bool hasServers = dns.is_object() && servers != dns.end() && !listOf(*servers, "dns \"servers\"").empty();
    if (!hasServers) {
        Json list = Json::array();
        if (smart) {
            Json resolver = Json::object();
            resolver["address"] = russianResolver;
            resolver["domains"] = {"regexp:\\.ru$", "regexp:\\.su$", "regexp:\\.xn--p1ai$"};
            resolver["skipFallback"] = true;
            list.push_back(resolver);
        }
        list.push_back("1.1.1.1");
        list.push_back("8.8.8.8");
        return Json{{"servers", list}};
    }
    if (smart)
        return dns;
    Json kept = Json::array();
    for (const Json &server : *servers)
        if (!(server.is_object() && server.contains("address") && server["address"] == russianResolver))
            kept.push_back(server);
    Json result = dns;
    result["servers"] = kept;
    return result;
}
std::string asciiFolded(std::string key)
{
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

// What the root helper refuses, refused here first so the user hears why (the helper's
// validator keeps the same rules). The core matches keys without regard to ASCII case, so
// "LOG" would be read as the "log" this configuration sets, and one of two keys equal but for
// case would win unseen. Root's core never listens on or connects to a local socket (a path,
// or "@" for an abstract one), runs no API and serves no metrics.
void refuseRootHazards(const Json &value, const std::string &parent)
{
    if (value.is_array()) {
        for (const Json &element : value)
            refuseRootHazards(element, parent);
        return;
    }
    if (!value.is_object())
        return;
    std::set<std::string> seen;
    for (const auto &[key, member] : value.items()) {
        std::string folded = asciiFolded(key);
        if ((folded == "log" && key != "log") || !seen.insert(folded).second)
            throw SubscriptionFormatError("в подписке ключ, отличающийся только регистром: " + key);
        const std::string text = member.is_string() ? asciiFolded(member.get<std::string>()) : std::string();
        const size_t first = text.find_first_not_of(" \t\r\n\v\f");
        const std::string trimmed = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
        const bool socketPath = !trimmed.empty() && (trimmed.front() == '/' || trimmed.front() == '@');
        if (folded == "api" || ((folded == "listen" || folded == "dest") && socketPath) || (parent == "metrics" && folded == "listen")
            || trimmed == "domainsocket" || trimmed == "unix" || trimmed == "ds")
            throw SubscriptionFormatError("в подписке недопустимая настройка: " + key);
        refuseRootHazards(member, folded);
    }
}
} // namespace

const QRegularExpression &_russianMarker()
{
    static const QRegularExpression marker(QStringLiteral(
        R"(^(geosite:category-[a-z-]*ru$|geosite:(yandex|vk|mailru)|geoip:ru$|regexp:.*(\\\.|\.)(ru|su)\$|regexp:.*xn--p1ai))"));
    return marker;
}

QString _plain(const QString &text)
{
    static const QRegularExpression other(QStringLiteral("[^\\p{L}\\p{N}]"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).remove(other).toLower();
}

bool _isRussianRule(const Json &rule)
{
    if (!rule.is_object())
        return false;
    const auto tag = rule.find("outboundTag");
    if (tag != rule.end() && *tag == "ru-v6")
        return true;
    if (tag == rule.end() || *tag != "direct")
        return false;
    for (const char *key : {"domain", "ip"}) {
        const auto matchers = rule.find(key);
        if (matchers == rule.end())
            continue;
        for (const Json &matcher : listOf(*matchers, key))
            if (_russianMarker().match(jsonText(matcher)).hasMatch())
                return true;
    }
    return false;
}

QString buildXrayConfig(const QString &subscription, const QString &geoFolder,
                        const std::optional<QString> &country, bool smart)
{
    const Json profile = chooseProfile(subscription.toStdString(), country);

    Json config = profile;
    config.erase("remarks");
    config["inbounds"] = Json::array({tunInbound()});

    Json outbounds = copyOf(profile, "outbounds", Json::value_t::array, Json::array());
    const Json dnsTag = ensureDnsOutbound(outbounds);
    config["outbounds"] = outbounds;

    config["routing"] = routingWith(copyOf(profile, "routing", Json::value_t::object, Json::object()), dnsTag, smart);
    config["dns"] = dnsWith(profile, smart);
    config["log"] = Json{{"loglevel", "warning"}};

    Json env = copyOf(profile, "env", Json::value_t::object, Json::object());
    env["xray.location.asset"] = geoFolder.toStdString();
    config["env"] = env;
    refuseRootHazards(config, {});
    return toQString(config.dump());
}
