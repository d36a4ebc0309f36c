/*
 * Keeps preferences in QSettings: the platform's native store when no file path applies, an INI
 * file otherwise. Every change is synced before setValue or remove returns. Before the store opens
 * and before each save, the INI file is created if absent and set to owner read/write only.
 */
#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// QSettings saves through a temporary file that takes over the old file's permissions, so an
// owner-only file present before every save keeps every version owner-only, even one written
// after the file was deleted behind the program's back.
void prepareOwnerOnlyFile(const QString &path)
{
    // An empty path means the native store, which has no file here to prepare.
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The file is opened for writing only when it is absent, so existing contents are never
    // truncated.
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    file.setPermissions(ownerOnly);
}

} // namespace

bool Preferences::boolValue(const QString &key, bool fallback) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toBool() : fallback;
}

QString Preferences::stringValue(const QString &key) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toString() : QString();
}

QString SettingsPreferences::defaultFilePath()
{
#ifdef Q_OS_MACOS
    return {};
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Korvalink/preferences.ini");
#endif
}

// m_filePath is declared before m_settings, so it is already set when the choice of store reads
// it. Reordering those members would break this.
SettingsPreferences::SettingsPreferences(const QString &filePath)
    : m_filePath(filePath.isEmpty() ? defaultFilePath() : filePath),
      m_settings(m_filePath.isEmpty()
                     ? std::make_unique<QSettings>(QStringLiteral("Korvalink"), QStringLiteral("Korvalink"))
                     : std::make_unique<QSettings>(m_filePath, QSettings::IniFormat))
{
    prepareOwnerOnlyFile(m_filePath);
}

QVariant SettingsPreferences::value(const QString &key) const
{
    return m_settings->value(key);
}

void SettingsPreferences::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    commit();
}

void SettingsPreferences::remove(const QString &key)
{
    m_settings->remove(key);
    commit();
}

void SettingsPreferences::commit()
{
    prepareOwnerOnlyFile(m_filePath);
    m_settings->sync();
    // sync reports failure only through status(), so it is checked here and turned into
    // PreferencesError for the callers of setValue and remove.
    if (m_settings->status() != QSettings::NoError)
        throw PreferencesError("the preferences could not be written");
}
