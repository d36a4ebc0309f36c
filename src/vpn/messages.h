/*
 * User-facing texts, in Russian, that the VPN code reports or shows. Each is a shared constant so
 * that the engines and the configuration builder can use the same wording.
 */
#pragma once

#include <QString>

// What the VPN engine says to the user.
namespace VpnText {
inline const QString denied = QStringLiteral("macOS не разрешил включить VPN");
// Starting and stopping each have their own cancelled text, so the user learns which action still
// needs the password.
inline const QString startCancelled = QStringLiteral("Чтобы включить VPN, введите пароль от Mac в системном окне");
inline const QString stopCancelled = QStringLiteral("Чтобы выключить VPN, введите пароль от Mac в системном окне");
inline const QString missingFiles = QStringLiteral("Не хватает файлов программы. Переустановите Korvalink");
inline const QString onlyOnMac = QStringLiteral("На этом компьютере VPN пока не включается — только на Mac");
inline const QString passwordPrompt =
    QStringLiteral("Korvalink спрашивает пароль один раз, чтобы дальше включать VPN без него");
// Shown when the app must run from the Applications folder before the helper can be installed.
inline const QString moveToApplications = QStringLiteral("Перенесите Korvalink в папку «Программы» и откройте оттуда");
inline const QString didNotStart =
    QStringLiteral("VPN не запустился. Закройте другие VPN-программы и попробуйте ещё раз");
inline const QString didNotStop = QStringLiteral("Не удалось выключить VPN. Перезагрузите Mac");
inline const QString countryUnavailable =
    QStringLiteral("Эта страна сейчас недоступна. Выберите другую или «Автовыбор»");
} // namespace VpnText
