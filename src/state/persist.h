#pragma once

#include "app/async.h"
#include "platform/preferences.h"

// A settings write that nobody waits for: a failing store is recorded, never fatal.
inline void persist(Preferences &preferences, const QString &key, const QVariant &value)
{
    try {
        preferences.setValue(key, value);
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}
