#pragma once

#include "platform/preferences.h"

#include <QTemporaryDir>

// Real preferences in a file of a scratch folder.
struct ScratchPreferences {
    QTemporaryDir dir;
    SettingsPreferences store{dir.filePath(QStringLiteral("preferences.ini"))};
};
