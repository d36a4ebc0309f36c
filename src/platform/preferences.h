#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ordinary preferences store. Writes reach the disk before they return; a store that
// cannot be written raises PreferencesError.
class Preferences {
public:
    virtual ~Preferences() = default;
    // An invalid QVariant when the key is absent.
    virtual QVariant value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;

    bool boolValue(const QString &key, bool fallback) const;
    QString stringValue(const QString &key) const;
};

// QSettings: the user defaults on macOS, an INI file elsewhere. The file may hold the session
// token as a fallback, so it is kept readable by its owner only.
class SettingsPreferences : public Preferences {
public:
    // `filePath` empty: the platform's own location.
    explicit SettingsPreferences(const QString &filePath = {});

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

    static QString defaultFilePath();

private:
    void commit();

    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
};
