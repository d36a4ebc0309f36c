// The service's profile, catalogue and configuration as the program reads them: any document
// gives values within their ranges, and the prices never fail or overflow.
#include "state/documents.h"
#include "state/pricing.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Documents that the bounded reader rejects are skipped without any checks.
    const std::optional<Json> document = parseJsonOrNone(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!document)
        return 0;
    const Profile profile = Profile::from(*document);
    if (profile.telegramId < -1e15 || profile.telegramId > 1e15)
        std::abort();
    // A refusal with std::invalid_argument is allowed. Any other exception escapes and fails the
    // run.
    try {
        (void)countriesFrom(*document);
    } catch (const std::invalid_argument &) {
    }
    const DeviceRules rules = DeviceRules::from(&*document);
    // The negated comparison also catches NaN. Clamping a huge count must give exactly `upper`.
    if (!(rules.upper >= rules.base) || rules.clamp(1e300) != rules.upper)
        std::abort();
    const Json *sub = member(*document, "subscription");
    // A missing subscription is treated as an empty object, and the period must still be at least
    // one day.
    if (periodDays(sub ? *sub : Json::object(), &*document, &*document) < 1)
        std::abort();
    (void)routerPrice(&*document);
    const Json *tariffs = member(*document, "tariffs");
    // Each tariff's total is discarded; only a crash or an exception counts.
    if (tariffs && tariffs->is_array())
        for (const Json &tariff : *tariffs)
            (void)payTotal(roundedCount(rules.base), roundedCount(rules.upper), integerPart(member(tariff, "days"), 0),
                           integerPart(member(tariff, "per_month"), 0), roundedCount(rules.upper), tariff);
    return 0;
}
