/*
 * Checks the pricing helpers against tables of inputs and expected results: payTotal over tariff
 * JSON, periodDays over subscription, profile and config JSON, and the device-count rules, router
 * price lookup and money and day-word formatting. Each row is parsed from text, so odd JSON types
 * go through the same parsing path as real input.
 */
#include "state/pricing.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {
Json tariff(const char *text) { return Json::parse(text); }
DeviceRules fromText(const char *config)
{
    const Json document = Json::parse(config);
    return DeviceRules::from(&document);
}
} // namespace

TEST(Pricing, PayTotal)
{
    // The rows trace these rules. Extra devices add to the price: 500 + (4−2)·40 = 580, and 10 %
    // off gives 522. On 1m a first-month price gives 100 + 50 = 150, unless the discounted full
    // total is lower: 250·0.5 = 125 wins, but 250·0.8 = 200 loses to 150. A discount over 95 %
    // counts as 95 %. A discounted total never falls under 10 unless the undiscounted one is
    // already lower: 8 stays 8, and 15·0.5 becomes 10. A text price counts 0, 12.9 truncates to
    // 12, and huge prices cap at 9000000000000.
    const struct {
        const char *tariff;
        qint64 base, devices, discount;
        std::optional<qint64> firstMonth;
        qint64 max, expected;
    } cases[] = {
        {R"({"code":"3m","price":500,"device_price":40})", 2, 4, 0, std::nullopt, 10, 580},
        {R"({"code":"3m","price":500,"device_price":40})", 2, 4, 10, std::nullopt, 10, 522},
        {R"({"code":"1m","price":200,"device_price":50})", 2, 3, 0, 100, 10, 150},
        {R"({"code":"1m","price":200,"device_price":50})", 2, 3, 50, 100, 10, 125},
        {R"({"code":"1m","price":200,"device_price":50})", 2, 3, 20, 100, 10, 150},
        {R"({"code":"3m","price":200,"device_price":50})", 2, 3, 0, 100, 10, 250}, // first month only on 1m
        {R"({"code":"1m","price":100})", 2, 2, 150, std::nullopt, 10, 10},          // 150 % counts as 95 %
        {R"({"code":"1m","price":100})", 2, 2, -20, std::nullopt, 10, 100},         // negative: none
        {R"({"code":"1m","price":8})", 2, 2, 50, std::nullopt, 10, 8},
        {R"({"code":"1m","price":15})", 2, 2, 50, std::nullopt, 10, 10},
        {R"({"code":"1m","price":100,"device_price":10})", 2, 5, 0, std::nullopt, 1, 100}, // max below base
        {R"({"code":"1m","price":100,"device_price":10})", 2, 50, 0, std::nullopt, 4, 120},  // clamped to max
        {R"({"code":"1m","price":"100","device_price":12.9})", 2, 3, 0, std::nullopt, 10, 12}, // text price: 0
        {R"({"code":"1m","price":1e300,"device_price":1e300})", 2, 10, 0, std::nullopt, 10, 9000000000000},
        {R"({})", 2, 3, 0, std::nullopt, 10, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(payTotal(c.base, c.devices, c.discount, c.firstMonth, c.max, tariff(c.tariff)), c.expected)
            << c.tariff << " devices " << c.devices << " discount " << c.discount;
}

TEST(Pricing, PeriodDays)
{
    // The first three rows share one tariff name: profile trial_days beats config test_days, and
    // without either the result is 3. An addon's tariff_days replaces days_left and truncates
    // (90.7 → 90), and 0 is raised to 1. Negative or non-numeric days give 30.
    const struct {
        const char *sub, *profile, *config;
        qint64 expected;
    } cases[] = {
        {R"({"tariff":"Пробный период","days_left":2})", "{}", "{}", 3},
        {R"({"tariff":"Пробный период","days_left":1})", R"({"trial_days":7})", R"({"test_days":5})", 7},
        {R"({"tariff":"Пробный период","days_left":1})", "{}", R"({"test_days":5})", 5},
        {R"({"tariff":"1 месяц","days_left":45})", "{}", "{}", 45},
        {R"({"tariff":"1 месяц","days_left":10,"addon":{"tariff_days":90.7}})", "{}", "{}", 90},
        {R"({"days_left":-4})", "{}", "{}", 30},
        {R"({"addon":{"tariff_days":0}})", "{}", "{}", 1},
        {R"({"days_left":"lots","addon":"x"})", "{}", "{}", 30},
    };
    for (const auto &c : cases) {
        const Json profile = Json::parse(c.profile), config = Json::parse(c.config);
        EXPECT_EQ(periodDays(Json::parse(c.sub), &profile, &config), c.expected) << c.sub;
    }
}

TEST(Pricing, DeviceRulesRouterPriceAndMoney)
{
    const DeviceRules none = DeviceRules::from(nullptr);
    EXPECT_EQ(none.base, 2);
    EXPECT_EQ(none.upper, 10);
    EXPECT_EQ(none.monthPrice, Json(50));
    // A max below base lifts upper to base, so clamp never returns fewer devices than base.
    const DeviceRules low = fromText(R"({"devices":{"base":2,"max":1}})");
    EXPECT_EQ(low.upper, 2);
    EXPECT_EQ(low.clamp(7), 2);
    // A numeric string for base is accepted, and a null max falls back to base rather than to the
    // default 10.
    const DeviceRules odd = fromText(R"({"devices":{"base":"2","max":null}})");
    EXPECT_EQ(odd.base, 2);
    EXPECT_EQ(odd.upper, 2);
    EXPECT_EQ(none.clamp(0.5), 2);
    EXPECT_EQ(none.clamp(std::nan("")), 2);
    EXPECT_EQ(roundedCount(2.5), 3);
    EXPECT_EQ(roundedCount(-2.5), -3);

    // The lookup skips the non-object entry and the 3m tariff, and reads the 1m router_price,
    // truncating 150.9 to 150.
    const Json config = Json::parse(R"({"tariffs":[5,{"code":"3m","router_price":90},{"code":"1m","router_price":150.9}]})");
    EXPECT_EQ(routerPrice(&config), 150);
    const Json noKey = Json::parse(R"({"tariffs":[{"code":"1m"}]})");
    EXPECT_EQ(routerPrice(&noKey), std::nullopt);
    const Json noList = Json::parse(R"({"tariffs":{"code":"1m"}})");
    EXPECT_EQ(routerPrice(&noList), std::nullopt);
    EXPECT_EQ(routerPrice(nullptr), std::nullopt);

    // A no-break space keeps the amount and the ruble sign together.
    EXPECT_EQ(moneyText(199), QStringLiteral("199\u00A0₽"));
    // 11 and 112 take the same word as 0, while 21 and 122 do not, so the form depends on the last
    // two digits.
    for (auto [n, word] : {std::pair{11, "дней"}, {21, "день"}, {112, "дней"}, {122, "дня"}, {0, "дней"}})
        EXPECT_EQ(dayWord(n), QString::fromUtf8(word)) << n;
}
