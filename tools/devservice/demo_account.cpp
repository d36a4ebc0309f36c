/*
 * Keeps the state of one demo account in memory for the development service and returns it as JSON
 * replies shaped like the real service's. Sessions are random tokens held in a set; device logins
 * wait under a random key until enough polls, a matching TV code or confirmPendingLogins confirms
 * them, and the confirming poll issues a new session. The personal subscription link carries a
 * random secret that rotateLink replaces, and the subscription lists one generated profile for
 * each catalogue country marked as included. Payments are confirmed after a set number of polls
 * and then activate the subscription and add their days.
 */
#include "demo_account.h"

#include <cstdio>
#include <random>

namespace {
// Each byte comes from one random_device draw masked to its low 8 bits and printed as two
// lowercase hex digits, so 12 bytes give 24 characters.
std::string randomHex(int bytes)
{
    static std::random_device source;
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(source() & 0xff));
        text += pair;
    }
    return text;
}

struct Country {
    const char *id;
    const char *label;
    int ping;
    bool works;
    // Countries with inSubscription false are still listed by servers() but get no profile in
    // xraySubscription().
    bool inSubscription;
};

// "us" is listed but has no profile in the subscription: choosing it shows the country error.
constexpr Country catalogue[] = {
    {"nl", "🇳🇱 Нидерланды", 38, true, true},
    {"de", "🇩🇪 Германия", 45, true, true},
    {"fi", "🇫🇮 Финляндия", 61, true, true},
    {"us", "🇺🇸 США", 142, false, false},
};
} // namespace

// The account starts with four connected devices, ids 1 to 4, and a 24-character link secret.
DemoAccount::DemoAccount(std::string origin, Options options)
    : m_origin(std::move(origin)), m_options(options), m_linkSecret(randomHex(12)),
      m_active(options.subscriptionActive),
      m_devices(Json::array({{{"id", 1}, {"label", "MacBook Air"}},
                             {{"id", 2}, {"label", "iPhone 15"}},
                             {{"id", 3}, {"label", "Samsung TV"}},
                             {{"id", 4}, {"label", "iPad mini"}}}))
{
}

std::string DemoAccount::newSession()
{
    // "demo-" followed by 32 hex characters; tokens stay valid until endSession erases them.
    std::string token = "demo-" + randomHex(16);
    m_sessions.insert(token);
    return token;
}

bool DemoAccount::isSession(const std::string &token) const { return m_sessions.count(token) > 0; }

void DemoAccount::endSession(const std::string &token) { m_sessions.erase(token); }

DemoAccount::Json DemoAccount::startDeviceLogin()
{
    const std::string key = randomHex(16);
    // Six digits, different for every login.
    const std::string code = std::to_string(100000 + (static_cast<unsigned>(++m_counter) * 7919u) % 900000u);
    m_logins[key] = PendingLogin{code};
    return {{"ok", true},
            {"key", key},
            {"url", m_origin + "/telegram?start=" + key},
            {"code", code},
            {"approve_url", m_origin + "/tv?code=" + code}};
}

// An unknown or already finished key gives nullopt.
std::optional<DemoAccount::Json> DemoAccount::pollDeviceLogin(const std::string &key)
{
    const auto it = m_logins.find(key);
    if (it == m_logins.end())
        return std::nullopt;
    PendingLogin &login = it->second;
    ++login.polls;
    // With loginConfirmAfterPolls at 0 or below, polling alone never confirms; only approveTvCode
    // or confirmPendingLogins do.
    if (m_options.loginConfirmAfterPolls > 0 && login.polls >= m_options.loginConfirmAfterPolls)
        login.confirmed = true;
    if (!login.confirmed)
        return Json{{"ok", true}, {"done", false}};
    // The login is removed once it is done, so a later poll with the same key gives nullopt.
    m_logins.erase(it);
    return Json{{"ok", true}, {"done", true}, {"token", newSession()}};
}

bool DemoAccount::approveTvCode(const std::string &code)
{
    // Confirms the first pending login with this code and records the TV as a device with id 100
    // plus the advanced counter; the login itself stays until its next poll.
    for (auto &[key, login] : m_logins) {
        if (login.code == code) {
            login.confirmed = true;
            m_devices.push_back({{"id", 100 + ++m_counter}, {"label", "Телевизор"}});
            return true;
        }
    }
    return false;
}

void DemoAccount::confirmPendingLogins()
{
    for (auto &[key, login] : m_logins)
        login.confirmed = true;
}

std::string DemoAccount::personalLink() const { return m_origin + "/sub/" + m_linkSecret; }

bool DemoAccount::isPersonalLink(const std::string &link) const
{
    // Accepts the exact link or the link followed by a query string; rfind at position 0 is a
    // prefix test.
    return link == personalLink() || link.rfind(personalLink() + "?", 0) == 0;
}

bool DemoAccount::isPersonalLinkPath(const std::string &path) const
{
    // Matches the request path only, which carries no origin and no query.
    return path == "/sub/" + m_linkSecret;
}

// After rotation, the old link and path no longer match.
void DemoAccount::rotateLink() { m_linkSecret = randomHex(12); }

DemoAccount::Json DemoAccount::profile() const
{
    // An inactive account reports 0 days and the trial tariff, whatever m_daysLeft holds.
    Json subscription = {{"active", m_active},
                         {"days_left", m_active ? m_daysLeft : 0},
                         {"tariff", m_active ? "1 месяц" : "Пробный период"},
                         {"personal_link", personalLink()},
                         {"addon", {{"tariff_days", 30}}},
                         {"devices", 5},
                         {"connected_devices", m_devices},
                         {"router", {{"paid", false}, {"can_pay", true}}}};
    return {{"ok", true},
            {"account", {{"name", "Демо"}, {"title", "Демо-аккаунт"}, {"telegram_id", 100500}, {"kind", "telegram"}}},
            {"subscription", subscription},
            {"first_month_price", 99},
            {"discount", {{"percent", 10}}},
            {"trial_days", 3}};
}

DemoAccount::Json DemoAccount::servers() const
{
    Json countries = Json::array();
    // Lists every catalogue country, including the one that has no profile in the subscription.
    for (const Country &c : catalogue)
        countries.push_back({{"id", c.id}, {"country", c.label}, {"ping", c.ping}, {"works", c.works}});
    return {{"ok", true}, {"countries", countries}};
}

DemoAccount::Json DemoAccount::config() const
{
    auto tariff = [](const char *code, const char *name, int price, int perMonth, int days) {
        return Json{{"code", code}, {"name", name}, {"price", price}, {"per_month", perMonth},
                    {"days", days}, {"device_price", 50}, {"router_price", 150}};
    };
    return {{"ok", true},
            {"tariffs", Json::array({tariff("1m", "1 месяц", 199, 199, 30),
                                     tariff("3m", "3 месяца", 499, 166, 90),
                                     tariff("12m", "12 месяцев", 1690, 141, 365)})},
            {"devices", {{"base", 2}, {"max", 10}, {"month_price", 50}}},
            {"crypto_enabled", true},
            {"test_days", 3},
            {"router_enabled", true}};
}

DemoAccount::Json DemoAccount::profileFor(const std::string &label, const std::string &address) const
{
    Json proxy = {{"tag", "proxy"},
                  {"protocol", "vless"},
                  {"settings", {{"vnext", Json::array({{{"address", address}, {"port", 443},
                                                        {"users", Json::array({{{"id", "00000000-0000-4000-8000-000000000001"},
                                                                                {"encryption", "none"},
                                                                                {"flow", "xtls-rprx-vision"}}})}}})}}},
                  {"streamSettings", {{"network", "tcp"}, {"security", "reality"}}}};
    // The label becomes the remarks, which the client matches against the country name.
    return {{"remarks", label},
            {"log", {{"loglevel", "info"}}},
            {"outbounds", Json::array({proxy,
                                       {{"protocol", "freedom"}, {"tag", "direct"}},
                                       {{"protocol", "blackhole"}, {"tag", "block"}}})},
            {"routing", {{"domainStrategy", "IPIfNonMatch"},
                         {"rules", Json::array({
                             {{"type", "field"}, {"outboundTag", "direct"},
                              {"domain", Json::array({"geosite:category-gov-ru", "regexp:.*\\.ru$", "regexp:.*xn--p1ai"})}},
                             {{"type", "field"}, {"outboundTag", "direct"}, {"ip", Json::array({"geoip:ru"})}},
                             {{"type", "field"}, {"outboundTag", "direct"}, {"ip", Json::array({"geoip:private"})}},
                             {{"type", "field"}, {"outboundTag", "block"}, {"domain", Json::array({"geosite:category-ads-all"})}},
                         })}}},
            {"dns", {{"servers", Json::array({{{"address", "77.88.8.8"},
                                                {"domains", Json::array({"regexp:\\.ru$"})},
                                                {"skipFallback", true}},
                                               "1.1.1.1"})}}}};
}

DemoAccount::Json DemoAccount::xraySubscription() const
{
    Json profiles = Json::array();
    // Addresses are numbered only over included countries: nl gets .10, de .11 and fi .12.
    int host = 10;
    for (const Country &c : catalogue) {
        if (c.inSubscription)
            profiles.push_back(profileFor(c.label, "192.0.2." + std::to_string(host++)));
    }
    return profiles;
}

std::string DemoAccount::routerConfig(const std::string &country) const
{
    // The router side reads this as shell variables.
    return "KL_SERVER=192.0.2.10\nKL_PORT=443\nKL_UUID=00000000-0000-4000-8000-000000000001\nKL_COUNTRY="
        + (country.empty() ? std::string("auto") : country) + "\n";
}

bool DemoAccount::unbindDevice(const Json &id)
{
    for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
        // Compares the whole id value and removes only the first device that matches.
        if ((*it)["id"] == id) {
            m_devices.erase(it);
            return true;
        }
    }
    return false;
}

DemoAccount::Json DemoAccount::startPayment(const std::string &tariff, int devices)
{
    (void)devices;
    const std::string id = "pay-" + randomHex(6);
    // Any tariff code other than 12m or 3m counts as 30 days.
    const int days = tariff == "12m" ? 365 : tariff == "3m" ? 90 : 30;
    m_payments[id] = Payment{days};
    return {{"ok", true}, {"url", m_origin + "/pay/" + id}, {"payment_id", id}};
}

std::optional<bool> DemoAccount::pollPayment(const std::string &id)
{
    const auto it = m_payments.find(id);
    if (it == m_payments.end())
        return std::nullopt;
    Payment &payment = it->second;
    ++payment.polls;
    // The paid guard applies the days only once, however often the payment is polled afterwards.
    if (!payment.paid && m_options.paymentConfirmAfterPolls > 0
        && payment.polls >= m_options.paymentConfirmAfterPolls) {
        payment.paid = true;
        // An active subscription adds the days to the ones left; an inactive one starts from 0, so
        // 30 days on a lapsed account give exactly 30.
        m_daysLeft = (m_active ? m_daysLeft : 0) + payment.days;
        m_active = true;
    }
    return payment.paid;
}
