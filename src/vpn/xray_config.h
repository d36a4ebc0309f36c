#pragma once

#include "vpn/messages.h"

#include "app/errors.h"
#include "app/json.h"

#include <QRegularExpression>
#include <QString>
#include <optional>
#include <stdexcept>

// No profile of the subscription matches the chosen country.
class CountryUnavailable : public UserFacingError {
public:
    CountryUnavailable()
        : UserFacingError(VpnText::countryUnavailable) {}
};

// The subscription document is JSON but holds nothing usable.
class SubscriptionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the subscription document into the proxy core's configuration: the chosen country's
// profile with the system-wide TUN inbound, DNS through the core, smart mode applied, a fixed
// log level and the geo folder. Compact JSON; keys the profile had keep their place.
QString buildXrayConfig(const QString &subscription, const QString &geoFolder,
                        const std::optional<QString> &country, bool smart);

// Letters and digits only, lower-cased: "🇩🇪 Германия" gives "германия".
QString _plain(const QString &text);
// A routing rule that sends Russian destinations directly or to the Russian IPv6 exit.
bool _isRussianRule(const Json &rule);
const QRegularExpression &_russianMarker();
