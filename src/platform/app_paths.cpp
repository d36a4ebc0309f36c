/*
 * Answers AppPaths from the running system: Qt's standard data location, the application's own
 * file path and QSysInfo.
 */
#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

QString SystemAppPaths::applicationSupportDir() const
{
    // ~/Library/Application Support/Korvalink on macOS, ~/.local/share/Korvalink elsewhere.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Korvalink");
    // Missing parent directories are created too; if that fails, the path is still returned.
    QDir().mkpath(dir);
    return dir;
}

QString SystemAppPaths::executablePath() const
{
    // Symbolic links are resolved; the result is empty when the file cannot be found.
    return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

QString SystemAppPaths::processorKind() const
{
    return QSysInfo::currentCpuArchitecture();
}
