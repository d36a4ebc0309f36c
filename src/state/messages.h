/*
 * Fixed user-facing Russian strings for the state layer. They come in two groups: notices about
 * sign-in, subscription, connection and support, then labels for the server chooser. Each is an
 * inline const QString, so every translation unit shares one definition.
 */
#pragma once

#include <QString>

// What the application state says to the user.
namespace StateText {
inline const QString signedOutElsewhere =
    QStringLiteral("Вход завершён на другом устройстве или истёк. Войдите снова");
// The variant of the sign-out notice for when the tunnel was also switched off.
inline const QString signedOutElsewhereVpnOff =
    QStringLiteral("Вход завершён на другом устройстве или истёк — VPN выключен. Войдите снова");
inline const QString noSubscription = QStringLiteral("Нет активной подписки — продлите её во вкладке «Подписка»");
inline const QString connectFailed =
    QStringLiteral("Не получилось подключиться. Проверьте интернет и попробуйте ещё раз");
inline const QString networkChanged = QStringLiteral("Сеть сменилась — переподключаемся");
inline const QString subscriptionNotLoaded = QStringLiteral("Не удалось получить настройки VPN, попробуйте ещё раз");
inline const QString supportNoConnection =
    QStringLiteral("Нет связи с сервером. Проверьте интернет и напишите ещё раз.");

// The server chooser.
inline const QString automaticServer = QStringLiteral("Автовыбор");
// The subtitle of the automatic row, then the state and fallback-name texts of the country rows.
inline const QString automaticSubtitle = QStringLiteral("Самый быстрый сейчас");
inline const QString serverWorks = QStringLiteral("Работает");
inline const QString serverUnavailable = QStringLiteral("Временно недоступен");
inline const QString unnamedServer = QStringLiteral("Сервер");
// Labels for the three ping classes, fastest first.
inline const QString pingFast = QStringLiteral("Быстро");
inline const QString pingMedium = QStringLiteral("Средне");
inline const QString pingSlow = QStringLiteral("Медленно");
} // namespace StateText
