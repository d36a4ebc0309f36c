#pragma once

#include "app/json.h"

#include <QList>
#include <QString>
#include <optional>

// The service's documents, read once when they arrive. A key whose value is absent or null
// counts as absent; a value of the wrong type gets the key's default, so reading never fails.

// A key's value, or null when the key is absent or null (or `object` is not an object).
const Json *member(const Json &object, const char *key);

// A device bound to the account. `key` tells rows apart: the id's text, else the label.
struct BoundDevice {
    Json id;       // sent back as received; null when missing
    QString label; // shown; "Устройство" when missing
    QString key;
};

// The signed-in account ("/me"). The document is kept as received: the cache stores it and
// the sync compares its text.
struct Profile {
    Json document;
    bool subActive = false;
    int daysLeft = 0; // whole days, fraction dropped toward zero
    std::optional<QString> personalLink;
    QList<BoundDevice> devices;            // entries that are not maps are skipped
    std::optional<QString> devicesAllowed; // "devices" as text
    // The account header: "name", else "title", else "Вы"; the Telegram id (0 when missing);
    // whether the account signs in by phone; the account's "title" ("" when missing).
    QString displayName = QStringLiteral("Вы");
    qint64 telegramId = 0;
    bool phoneAccount = false;
    QString accountTitle;

    static Profile from(Json document);
};

// One entry of the server catalogue ("/servers").
struct Country {
    QString id;
    std::optional<QString> label; // a flag, a space and the name
    int ping = -1;                // milliseconds; -1 when not measured
    bool works = true;

    bool operator==(const Country &) const = default;
};

// The catalogue's countries; throws std::invalid_argument when the list holds a non-object,
// so a damaged answer leaves the last good catalogue in place.
QList<Country> countriesFrom(const Json &servers);

// The whole-number part of a number; `fallback` for anything that is not a finite number.
int wholeNumber(const Json *value, int fallback);
