#pragma once

#include <QString>

// What the application state says to the user.
namespace StateText {
inline const QString signedOutElsewhere =
    QStringLiteral("Вход завершён на другом устройстве или истёк. Войдите снова");
inline const QString signedOutElsewhereVpnOff =
    QStringLiteral("Вход завершён на другом устройстве или истёк — VPN выключен. Войдите снова");
inline const QString noSubscription = QStringLiteral("Нет активной подписки — продлите её во вкладке «Подписка»");
inline const QString connectFailed =
    QStringLiteral("Не получилось подключиться. Проверьте интернет и попробуйте ещё раз");
inline const QString networkChanged = QStringLiteral("Сеть сменилась — переподключаемся");
} // namespace StateText
