/*
 * Checks buildXrayConfig, which turns subscription text into one compact configuration for the
 * chosen country. The tests cover how a profile is chosen by plain country name, which documents
 * fail and with which error, the key order and the generated tunnel inbound, DNS rule, log and
 * asset folder, and how normal mode drops the Russian direct rules and resolver that smart mode
 * keeps. They also cover the default DNS servers, which rules count as Russian, and keys that are
 * refused because the core would read them otherwise.
 */
#include "vpn/xray_config.h"

#include <gtest/gtest.h>

namespace {
// The path contains a space, so the env value must come through intact.
const QString geo = QStringLiteral("/Users/u/Library/Application Support/Korvalink/geo");

// Parses the built text so that tests can compare parts of it; country defaults to none, which
// picks the first profile, and smart mode defaults to on.
Json build(const std::string &subscription, std::optional<QString> country = std::nullopt, bool smart = true)
{
    return Json::parse(buildXrayConfig(QString::fromStdString(subscription), geo, country, smart).toStdString());
}

// Two profiles: the second has its own DNS outbound, a debug log to be replaced, an env to be
// kept, a mix of rules of which some count as Russian, and a resolver restricted to .ru domains.
std::string profiles()
{
    return R"([
      {"remarks":"🇳🇱 Нидерланды","outbounds":[{"tag":"proxy","protocol":"vless"}]},
      {"remarks":"🇩🇪 Германия","log":{"loglevel":"debug"},"env":{"keep":"1"},
       "outbounds":[{"protocol":"dns","tag":"my-dns"},{"tag":"direct","protocol":"freedom"}],
       "routing":{"domainStrategy":"IPIfNonMatch","rules":[
         {"type":"field","outboundTag":"direct","domain":["geosite:category-gov-ru"]},
         {"type":"field","outboundTag":"direct","ip":["geoip:ru"]},
         {"type":"field","outboundTag":"direct","ip":["geoip:private"]},
         {"type":"field","outboundTag":"ru-v6"},
         {"type":"field","outboundTag":"direct","domain":["regexp:.*\\.ru$"]},
         {"type":"field","outboundTag":"direct","domain":["regexp:.*.su$"]},
         {"type":"field","outboundTag":"direct","domain":["domain:yandex.ru","full:mail.ru"]},
         {"type":"field","outboundTag":"proxy","domain":["geosite:category-gov-ru"]}]},
       "dns":{"servers":["1.1.1.1",{"address":"77.88.8.8","domains":["regexp:\\.ru$"]}],"tag":"dns"}}
    ])";
}
} // namespace

TEST(XrayConfig, ChoosesTheProfileByPlainCountryName)
{
    EXPECT_EQ(build(profiles())["outbounds"][0]["tag"], "proxy"); // no country: the first
    // Both sides are reduced by _plain before comparing, so case and the flag emoji do not matter.
    EXPECT_EQ(build(profiles(), QStringLiteral("ГЕРМАНИЯ"))["outbounds"][0]["tag"], "my-dns");
    EXPECT_EQ(build(profiles(), QStringLiteral("🇩🇪 Германия"))["outbounds"][0]["tag"], "my-dns");
    EXPECT_THROW(build(profiles(), QStringLiteral("🇺🇸 США")), CountryUnavailable);
    // A single object is used as the only profile; its one outbound is the DNS outbound the
    // builder adds.
    EXPECT_EQ(build(R"({"outbounds":[]})")["outbounds"].size(), 1u); // a single object, no label
    // _plain lowercases and keeps only letters and digits: "Hong Kong 2" becomes "hongkong2".
    EXPECT_EQ(_plain(QStringLiteral("🇫🇮 Финляндия!")), QStringLiteral("финляндия"));
    EXPECT_EQ(_plain(QStringLiteral("Hong Kong 2")), QStringLiteral("hongkong2"));
}

TEST(XrayConfig, DocumentsWithoutProfilesOrWithWrongTypesFail)
{
    EXPECT_THROW(build("not json"), Json::parse_error);
    // Arrays holding no object and scalar documents have no profile to choose, which is a
    // SubscriptionFormatError with the "no profiles" message.
    for (const char *empty : {"[]", "[1,\"a\",null]", "\"text\"", "42"}) {
        try {
            build(empty);
            ADD_FAILURE() << empty;
        } catch (const SubscriptionFormatError &e) {
            EXPECT_STREQ(e.what(), "в подписке нет профилей");
        }
    }
    // A known key of the wrong JSON type is not checked separately: it fails as Json::type_error
    // when it is read.
    for (const char *wrong : {R"({"outbounds":{}})", R"({"routing":[]})", R"({"routing":{"rules":{}}})",
                              R"({"dns":[]})", R"({"dns":{"servers":"1.1.1.1"}})", R"({"env":"x"})"}) {
        EXPECT_THROW(build(wrong), Json::type_error) << wrong;
    }
    // A matcher list that is not a list matters only when normal mode has to read it.
    const std::string oddRule = R"({"routing":{"rules":[{"outboundTag":"direct","domain":"geoip:ru"}]}})";
    EXPECT_NO_THROW(build(oddRule, std::nullopt, true));
    EXPECT_THROW(build(oddRule, std::nullopt, false), Json::type_error);
}

TEST(XrayConfig, OutputHasTheTunInboundDnsRuleLogAndGeoFolderInKeyOrder)
{
    const std::string text = buildXrayConfig(QString::fromStdString(profiles()), geo, QStringLiteral("Германия"), true).toStdString();
    // The output is one line, and the remarks label is removed.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find("remarks"), std::string::npos);
    const Json config = Json::parse(text);
    std::vector<std::string> keys;
    for (auto it = config.begin(); it != config.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"log", "env", "outbounds", "routing", "dns", "inbounds"}));
    // The profile's debug log level is replaced by warning.
    EXPECT_EQ(config["log"], Json::parse(R"({"loglevel":"warning"})"));
    EXPECT_EQ(config["env"], Json::parse(R"({"keep":"1","xray.location.asset":")" + geo.toStdString() + "\"}"));
    EXPECT_EQ(config["inbounds"].dump(),
              R"([{"tag":"tun-in","protocol":"tun","settings":{"name":"utun123","mtu":1500,)"
              R"("gateway":["172.19.0.1/30","fdfe:dcba:9876::1/126"],"dns":["1.1.1.1","8.8.8.8"],)"
              R"("autoSystemRoutingTable":["0.0.0.0/0","::/0"]},"sniffing":{"enabled":true,)"
              R"("destOverride":["http","tls","quic"],"routeOnly":false}}])");
    // The profile already has an outbound with protocol dns, so its tag "my-dns" receives the port
    // 53 rule and no dns-out outbound is added.
    EXPECT_EQ(config["outbounds"].size(), 2u); // its own DNS outbound, no second one
    EXPECT_EQ(config["routing"]["rules"][0].dump(),
              R"({"type":"field","inboundTag":["tun-in"],"port":"53","outboundTag":"my-dns"})");
    EXPECT_EQ(config["routing"]["domainStrategy"], "IPIfNonMatch");

    const Json plain = build(R"({"remarks":"x"})");
    EXPECT_EQ(plain["outbounds"].dump(), R"([{"protocol":"dns","tag":"dns-out"}])");
    EXPECT_EQ(plain["routing"]["rules"][0]["outboundTag"], "dns-out");
    // A DNS outbound without a tag leaves the rule's outboundTag null.
    EXPECT_EQ(build(R"({"outbounds":[{"protocol":"dns"}]})")["routing"]["rules"][0]["outboundTag"], nullptr);
}

TEST(XrayConfig, NormalModeDropsRussianRulesAndResolverSmartModeKeepsThem)
{
    const Json smart = build(profiles(), QStringLiteral("Германия"), true);
    const Json normal = build(profiles(), QStringLiteral("Германия"), false);
    // Smart mode keeps all eight profile rules after the added DNS rule, nine in all.
    EXPECT_EQ(smart["routing"]["rules"].size(), 9u);
    // Kept in normal mode: the DNS rule, private addresses, plain ru domains, a proxied gov list.
    EXPECT_EQ(normal["routing"]["rules"].dump(),
              R"([{"type":"field","inboundTag":["tun-in"],"port":"53","outboundTag":"my-dns"},)"
              R"({"type":"field","outboundTag":"direct","ip":["geoip:private"]},)"
              R"({"type":"field","outboundTag":"direct","domain":["domain:yandex.ru","full:mail.ru"]},)"
              R"({"type":"field","outboundTag":"proxy","domain":["geosite:category-gov-ru"]}])");
    EXPECT_EQ(smart["dns"]["servers"].size(), 2u);
    // Normal mode also drops the resolver that has a domains list and keeps the plain servers and
    // the tag.
    EXPECT_EQ(normal["dns"].dump(), R"({"servers":["1.1.1.1"],"tag":"dns"})");
}

TEST(XrayConfig, MissingDnsServersGetTheDefaultsWithTheRussianResolverInSmartMode)
{
    for (const char *profile : {R"({})", R"({"dns":{"servers":[],"hosts":{}}})"}) {
        // Both an absent dns and an empty servers list get the two default servers; the output dns
        // then holds only servers, so the empty hosts object is not kept.
        EXPECT_EQ(build(profile, std::nullopt, false)["dns"].dump(), R"({"servers":["1.1.1.1","8.8.8.8"]})");
        // Smart mode puts the resolver for .ru, .su and .xn--p1ai first, with skipFallback set.
        EXPECT_EQ(build(profile, std::nullopt, true)["dns"].dump(),
                  R"({"servers":[{"address":"77.88.8.8","domains":["regexp:\\.ru$","regexp:\\.su$","regexp:\\.xn--p1ai$"],)"
                  R"("skipFallback":true},"1.1.1.1","8.8.8.8"]})");
    }
}

TEST(XrayConfig, RussianRuleRecognition)
{
    const struct {
        const char *rule;
        bool russian;
    } cases[] = {
        {R"({"outboundTag":"direct","domain":["geosite:category-ads-ru"]})", true},
        {R"({"outboundTag":"direct","domain":["geosite:yandex"]})", true},
        {R"({"outboundTag":"direct","domain":["geosite:vk"]})", true},
        {R"({"outboundTag":"direct","ip":["geoip:ru"]})", true},
        {R"({"outboundTag":"direct","ip":["geoip:rus"]})", false},
        {R"({"outboundTag":"direct","domain":["regexp:.*\\.xn--p1ai$"]})", true},
        {R"({"outboundTag":"direct","domain":["regexp:^ru\\.example\\.com$"]})", false},
        {R"({"outboundTag":"ru-v6"})", true},
        {R"({"outboundTag":"block","ip":["geoip:ru"]})", false},
        {R"({"domain":["geoip:ru"]})", false},
        {R"("direct")", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(_isRussianRule(Json::parse(c.rule)), c.russian) << c.rule;
}

TEST(XrayConfig, RefusesWhatTheCoreWouldReadOtherwise)
{
    // The core folds key case: a second "log" or two keys equal but for case are refused anywhere.
    for (const char *variant : {R"({"LOG":{"access":"/etc/x"}})", R"({"outbounds":[{"tag":"a","TAG":"b"}]})",
                                R"({"routing":{"rules":[{"Log":1}]}})", R"({"env":{"a":1,"A":2}})",
                                // What the root helper refuses: local sockets, the API, metrics.
                                R"({"outbounds":[{"settings":{"fallbacks":[{"dest":"/var/run/x.sock"}]}}]})",
                                R"({"outbounds":[{"settings":{"fallbacks":[{"Dest":" @abstract"}]}}]})",
                                R"({"metrics":{"listen":"127.0.0.1:9"}})", R"({"env":{"deep":{"metrics":{"LISTEN":"x"}}}})",
                                R"({"outbounds":[{"streamSettings":{"network":"ds"}}]})", R"({"Api":{}})"}) {
        // Each variant must be refused as a SubscriptionFormatError, not passed on to the core.
        EXPECT_THROW(build(variant), SubscriptionFormatError) << variant;
    }
    // The counterexamples pass: a single log key, keys that differ in more than case, and a
    // numeric fallback dest.
    EXPECT_NO_THROW(build(R"({"log":{"access":"/etc/x"},"outbounds":[{"tag":"a","Tag2":"b","settings":{"fallbacks":[{"dest":80}]}}]})"));
    // A depth of 100000 brackets is refused with JsonTooDeep before parsing that deep.
    EXPECT_THROW(build(std::string(100'000, '[') + std::string(100'000, ']')), JsonTooDeep);
}
