/*
 * Stateless helpers for pricing and subscription text. They cover the Russian plural for days,
 * money formatting, bounded integer reading from JSON, device rules from the configuration, the
 * payment total, the current period's length and the router price. Each falls back to a default
 * when a key is missing or has the wrong type.
 */
#include "state/pricing.h"

#include "state/documents.h"

#include <cmath>

QString dayWord(qint64 count)
{
    // Non-negative remainders: -1 ends in 9 and 99.
    const qint64 lastTwo = (count % 100 + 100) % 100;
    const qint64 last = (count % 10 + 10) % 10;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("день");
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("дня");
    return QStringLiteral("дней");
}

bool isTrialTariff(const Json *tariff)
{
    return tariff && tariff->is_string() && tariff->get<std::string>() == "Пробный период";
}

bool renewalSoon(qint64 daysLeft) { return daysLeft <= 3; }

QString moneyText(qint64 roubles) { return QString::number(roubles) + QStringLiteral("\u00A0₽"); }

qint64 integerPart(const Json *value, qint64 fallback)
{
    if (!value || !value->is_number())
        return fallback;
    constexpr double limit = 1e12;
    const double number = std::trunc(value->get<double>());
    if (!std::isfinite(number))
        return fallback;
    return static_cast<qint64>(std::clamp(number, -limit, limit));
}

qint64 roundedCount(double value)
{
    constexpr double limit = 1e12;
    return static_cast<qint64>(std::round(std::clamp(value, -limit, limit)));
}

DeviceRules DeviceRules::from(const Json *config)
{
    DeviceRules rules;
    const Json *devices = config ? member(*config, "devices") : nullptr;
    if (!devices || !devices->is_object())
        return rules; // {"base": 2, "max": 10, "month_price": 50}
    const Json *base = member(*devices, "base");
    // A non-numeric base falls back to 2, and a missing max falls back to base. upper is then
    // raised to at least base, so clamp always has a valid range. For example, base 3 with max 1
    // gives upper 3.
    rules.base = base && base->is_number() && std::isfinite(base->get<double>()) ? base->get<double>() : 2;
    const Json *max = member(*devices, "max");
    const double top = max && max->is_number() && std::isfinite(max->get<double>()) ? max->get<double>() : rules.base;
    rules.upper = std::max(rules.base, top);
    const Json *monthPrice = member(*devices, "month_price");
    // monthPrice keeps the raw JSON value, of whatever type the configuration holds.
    rules.monthPrice = monthPrice ? *monthPrice : Json(50);
    return rules;
}

double DeviceRules::clamp(double chosen) const
{
    // Non-finite choices such as NaN snap to the base count.
    return std::isfinite(chosen) ? std::clamp(chosen, base, upper) : base;
}

qint64 payTotal(qint64 base, qint64 devices, qint64 discountPercent, std::optional<qint64> firstMonthPrice,
                qint64 maxDevices, const Json &tariff)
{
    const qint64 price = integerPart(member(tariff, "price"), 0);
    const qint64 devicePrice = integerPart(member(tariff, "device_price"), 0);
    // For example, base 2, devices 5, maxDevices 4, price 300 and device_price 50 give upper 4,
    // extra 2 and full 400.
    const qint64 upper = std::max(maxDevices, base);
    const qint64 extra = std::max<qint64>(0, std::clamp(devices, base, upper) - base);
    const qint64 full = price + devicePrice * extra;
    qint64 result = full;
    const Json *code = member(tariff, "code");
    // The first-month price applies only to the "1m" tariff and only when it lowers the total.
    // Extra devices are still charged at the full device price.
    if (firstMonthPrice && code && code->is_string() && code->get<std::string>() == "1m")
        result = std::min(*firstMonthPrice + devicePrice * extra, full);
    const qint64 pct = std::clamp<qint64>(discountPercent, 0, 95);
    if (pct == 0)
        return result;
    // The discount is taken off the full price and floored at 10, and the lower offer wins. For
    // example, full 400 with 25% off gives 300.
    const qint64 discounted = std::max<qint64>(full * (100 - pct) / 100, 10);
    return std::min(discounted, result);
}

qint64 periodDays(const Json &sub, const Json *profile, const Json *config)
{
    const qint64 left = integerPart(member(sub, "days_left"), 0);
    qint64 period = 30;
    const Json *addon = member(sub, "addon");
    const Json *tariffDays = addon ? member(*addon, "tariff_days") : nullptr;
    const Json *tariff = member(sub, "tariff");
    // An addon's tariff_days overrides everything. Otherwise a trial reads the profile's
    // trial_days, then the configuration's test_days, then 3. Other tariffs assume 30.
    if (tariffDays && tariffDays->is_number()) {
        period = integerPart(tariffDays, 30);
    } else if (isTrialTariff(tariff)) {
        const Json *trial = profile ? member(*profile, "trial_days") : nullptr;
        if (!trial || !trial->is_number())
            trial = config ? member(*config, "test_days") : nullptr;
        period = integerPart(trial, 3);
    }
    // For example, a 30-day period with 45 days left reports 45, and a period of 0 still reports
    // 1.
    return std::max({period, left, qint64(1)});
}

std::optional<qint64> routerPrice(const Json *config)
{
    const Json *tariffs = config ? member(*config, "tariffs") : nullptr;
    if (!tariffs || !tariffs->is_array())
        return std::nullopt;
    for (const Json &tariff : *tariffs) {
        const Json *code = member(tariff, "code");
        if (!code || !code->is_string() || code->get<std::string>() != "1m")
            continue;
        const Json *price = member(tariff, "router_price");
        // Only the first "1m" tariff counts. If its router_price is not a number, the result is
        // none even when a later "1m" entry has one.
        if (!price || !price->is_number())
            return std::nullopt;
        return integerPart(price, 0);
    }
    return std::nullopt;
}
