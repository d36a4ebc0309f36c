/*
 * Reads the service's JSON documents into plain structs. It relies on two helpers: member treats
 * null values as missing keys, and wholeNumber truncates numbers into int range. Profile::from
 * keeps the whole document and lifts out the subscription and account fields. countriesFrom builds
 * the catalogue list and throws on a malformed entry instead of skipping it.
 */
#include "state/documents.h"

#include "api/service_url.h"

#include <cmath>
#include <limits>
#include <stdexcept>

const Json *member(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

int wholeNumber(const Json *value, int fallback)
{
    if (!value || !value->is_number())
        return fallback;
    // Truncates first, then clamps to int range. For example, 2.9 gives 2, -2.9 gives -2, and 1e20
    // gives INT_MAX. NaN and infinities get the fallback.
    const double number = std::trunc(value->get<double>());
    if (!std::isfinite(number))
        return fallback;
    return static_cast<int>(std::clamp<double>(number, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

namespace {
std::optional<QString> text(const Json *value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    return toQString(value->get<std::string>());
}
QList<BoundDevice> boundDevices(const Json *list)
{
    QList<BoundDevice> devices;
    if (!list || !list->is_array())
        return devices;
    for (const Json &entry : *list) {
        if (!entry.is_object())
            continue;
        BoundDevice device;
        if (const Json *id = member(entry, "id"))
            device.id = *id;
        const Json *label = member(entry, "label");
        device.label = label ? jsonText(*label) : QStringLiteral("Устройство");
        // The prefixes keep an id-derived key from ever equalling a label-derived one. Id-less
        // devices with the same label share a key.
        device.key = device.id.is_null() ? QStringLiteral("label:") + device.label : QStringLiteral("id:") + jsonText(device.id);
        devices.append(std::move(device));
    }
    return devices;
}
} // namespace

Profile Profile::from(Json document)
{
    Profile profile;
    profile.document = std::move(document);
    const Json *sub = member(profile.document, "subscription");
    if (sub && sub->is_object()) {
        const Json *active = member(*sub, "active");
        // Only a JSON true counts as active; a string or number leaves it false.
        profile.subActive = active && active->is_boolean() && active->get<bool>();
        profile.daysLeft = wholeNumber(member(*sub, "days_left"), 0);
        profile.personalLink = text(member(*sub, "personal_link"));
        // personal_link wins. The link key is read only when personal_link is absent, null or not
        // a string.
        if (!profile.personalLink)
            profile.personalLink = text(member(*sub, "link"));
        // The link carries its own credential: never fetched in clear text outside loopback.
        if (profile.personalLink && !openableWebUrl(*profile.personalLink))
            profile.personalLink.reset();
        profile.devices = boundDevices(member(*sub, "connected_devices"));
        if (const Json *allowed = member(*sub, "devices"))
            profile.devicesAllowed = jsonText(*allowed);
    }
    if (const Json *account = member(profile.document, "account"); account && account->is_object()) {
        const Json *name = member(*account, "name");
        const Json *title = member(*account, "title");
        if (name)
            profile.displayName = jsonText(*name);
        else if (title)
            profile.displayName = jsonText(*title);
        profile.accountTitle = text(title).value_or(QString());
        const Json *id = member(*account, "telegram_id");
        // Truncated and kept within ±1e15, well inside the range a double holds exactly. Anything
        // non-numeric or non-finite gives 0.
        profile.telegramId = id && id->is_number() && std::isfinite(id->get<double>())
            ? static_cast<qint64>(std::clamp(std::trunc(id->get<double>()), -1e15, 1e15)) : 0;
        const Json *kind = member(*account, "kind");
        profile.phoneAccount = kind && kind->is_string() && kind->get<std::string>() == "phone";
    }
    return profile;
}

QList<Country> countriesFrom(const Json &servers)
{
    QList<Country> countries;
    const Json *list = member(servers, "countries");
    if (!list || !list->is_array())
        return countries;
    for (const Json &entry : *list) {
        // A non-object entry aborts the whole list, unlike bound devices, which are skipped.
        if (!entry.is_object())
            throw std::invalid_argument("a country entry is not an object");
        Country country;
        if (const Json *id = member(entry, "id"))
            country.id = jsonText(*id);
        if (const Json *label = member(entry, "country"))
            country.label = jsonText(*label);
        // Any negative ping collapses to -1, the not-measured mark, and a missing ping defaults to
        // it.
        country.ping = std::max(-1, wholeNumber(member(entry, "ping"), -1));
        // works stays true unless the entry carries an explicit boolean.
        if (const Json *works = member(entry, "works"); works && works->is_boolean())
            country.works = works->get<bool>();
        countries.append(std::move(country));
    }
    return countries;
}
