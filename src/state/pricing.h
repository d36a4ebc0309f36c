#pragma once

#include "app/json.h"

#include <QString>
#include <optional>

// The prices shown before a payment. Numbers in the documents are read by their integer part
// (fraction dropped toward zero); a missing key, or a value that is not a number, takes the
// key's default. The service decides what is finally charged.

// The form of "день" that goes with `count`: "день" (1, 21, 101 …), "дня" (2–4, 22–24 …),
// "дней" (everything else, including 11–14).
QString dayWord(qint64 count);

// A subscription's "tariff" naming the free trial, as the service writes it.
bool isTrialTariff(const Json *tariff);

// Renewal is due, and the days are shown in amber rather than green, from 3 days left down.
bool renewalSoon(qint64 daysLeft);

// An amount in whole roubles as shown: digits, a no-break space, "₽".
QString moneyText(qint64 roubles);

// The integer part of a number (kept within ±10^12 so sums cannot overflow); `fallback` for
// anything else.
qint64 integerPart(const Json *value, qint64 fallback);

// Rounds to the nearest integer, halves away from zero.
qint64 roundedCount(double value);

// The configuration's device rules: devices included in every tariff, the largest count on
// sale (never below the base), and the per-device price quoted when a tariff has none.
struct DeviceRules {
    double base = 2;
    double upper = 10;
    Json monthPrice = 50;

    static DeviceRules from(const Json *config);
    double clamp(double chosen) const;
};

qint64 payTotal(qint64 base, qint64 devices, qint64 discountPercent, std::optional<qint64> firstMonthPrice,
                qint64 maxDevices, const Json &tariff);

// The length in days of the current subscription period: never shorter than what is left.
qint64 periodDays(const Json &sub, const Json *profile, const Json *config);

// The monthly price of the router VPN: the "1m" tariff's "router_price".
std::optional<qint64> routerPrice(const Json *config);
