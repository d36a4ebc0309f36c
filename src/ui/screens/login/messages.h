/*
 * Holds the sign-in screen's user-facing texts as shared constants, including which channel
 * delivered a phone code.
 */
#pragma once

#include <QString>

// What the sign-in screen says to the user.
namespace SignInText {
// Being inline, each text is one object shared by every file that includes this header, not a copy
// per file.
inline const QString noConnection = QStringLiteral("Нет связи с сервером. Проверьте интернет");
inline const QString telegramNotOpened =
    QStringLiteral("Не получилось открыть Telegram. Установите его или войдите по личной ссылке");
inline const QString profileNotLoaded =
    QStringLiteral("Вход прошёл, но профиль не загрузился. Проверьте интернет и попробуйте ещё раз");
inline const QString noLink = QStringLiteral("Скопируйте личную ссылку в боте: «Мой аккаунт» — и вставьте сюда");
// Where the phone code went.
inline const QString codeFromVerificationCodes = QStringLiteral("Код пришёл в Telegram от «Verification Codes»");
inline const QString codeFromBot = QStringLiteral("Код пришёл в Telegram от бота Korvalink");
inline const QString codeBySms = QStringLiteral("Код отправили по SMS");
} // namespace SignInText
