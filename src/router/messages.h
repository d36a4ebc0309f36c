/*
 * Holds the user-facing texts of the home router installation and removal. Most are constants; a
 * few small builders splice a name, a path, a price or command output into fixed wording. The
 * router code picks among them by outcome: progress stages, reasons an installation may not start,
 * the service's answer to the router's settings fetch, and how an installation or removal ended.
 */
#pragma once

#include <QString>

// What the home router's installation says to the user.
namespace HomeRouterText {
// Reaching the router.
inline const QString unreachable = QStringLiteral("Роутер не отвечает по SSH. Проверьте, что вы в домашней сети");
inline const QString badPassword = QStringLiteral("Пароль не подошёл");
inline const QString noPassword = QStringLiteral("Введите пароль от роутера");
inline const QString keyMismatch = QStringLiteral("Ключ роутера не совпадает с прошлым разом. Установка остановлена");
inline const QString unnamedRouter = QStringLiteral("Роутер");

// What stops an installation before it starts.
inline QString foreignVpn(const QString &name)
{
    // installBlocker picks this before any other blocker whenever the check reports a foreign
    // entry. The name is shown inside parentheses.
    return QStringLiteral("На роутере уже настроен другой VPN (") + name
        + QStringLiteral("). Чтобы его не сломать, Korvalink на этот роутер не ставим");
}
// Chosen by installBlocker when the check does not report nft=1.
inline const QString firmwareTooOld =
    QStringLiteral("Прошивка OpenWrt слишком старая (нужна 22.03 или новее). Обновите её и попробуйте снова");
// installBlocker picks this when overlay_kb is 40000 or less, unless the package manager is opkg
// with more than 200000 KB of memory.
inline const QString noRoom = QStringLiteral("На роутере мало места для VPN (нужно ~40 МБ свободно или 256 МБ ОЗУ)");

// The router's own fetch of its settings, by the service's answer.
inline const QString addRouterToSubscription = QStringLiteral("Добавьте роутер в подписку во вкладке «Подписка»");
// refreshError returns addRouterToSubscription, this and countryUnavailable for HTTP 402, 403 and
// 409 when the service gave no usable text of its own. It returns serviceUnreachable for 000 or 0,
// and settingsNotLoaded for any other code.
inline const QString noDevicePlaces =
    QStringLiteral("В подписке не осталось мест для устройств — отключите одно во вкладке «Подписка»");
inline const QString countryUnavailable =
    QStringLiteral("Выбранная страна сейчас недоступна — выберите другую или Автовыбор");
inline const QString serviceUnreachable =
    QStringLiteral("Роутер не достучался до сервера Korvalink. Проверьте, что у роутера есть интернет");
inline const QString settingsNotLoaded = QStringLiteral("Не удалось получить настройки VPN, попробуйте ещё раз");

// The stages the page shows while it works.
inline const QString connecting = QStringLiteral("Подключаемся к роутеру");
// installHomeRouter shows connecting, then this only when a tunnel must be turned off. Then come
// installOnRouter's checking, installing, configuring and switchingOn, and finally verifying.
// removing is the removal's only stage.
inline const QString turningThisDeviceOff = QStringLiteral("Выключаем VPN на этом устройстве — дальше его включит роутер");
inline const QString checking = QStringLiteral("Проверяем роутер");
inline const QString installing = QStringLiteral("Ставим VPN на роутер (1-3 минуты)");
inline const QString configuring = QStringLiteral("Настраиваем");
inline const QString switchingOn = QStringLiteral("Включаем");
inline const QString verifying = QStringLiteral("Проверяем, что интернет дома идёт через VPN");
inline const QString removing = QStringLiteral("Удаляем VPN с роутера");

// How an installation or removal ends badly.
inline const QString packagesFailed =
    QStringLiteral("Не удалось поставить пакеты. Проверьте, что у роутера есть интернет.\n");
// Raised when waitRouterUp returns false. packagesFailed above ends in a line break because
// installOnRouter appends the last 400 characters of the setup output to it.
inline const QString rulesDown =
    QStringLiteral("VPN на роутере не заработал. Роутер вернул всё как было — интернет работает напрямую");
// Raised when the router's exit address or this computer's address is missing, or when the two
// differ.
inline const QString notThroughRouter = QStringLiteral(
    "Не удалось убедиться, что это устройство ходит через VPN роутера. Роутер через минуту сам вернёт всё как было");
inline const QString installBroken = QStringLiteral(
    "Связь с роутером прервалась. Если интернет пропал — подождите 2 минуты, роутер сам вернёт всё как было");
inline const QString removeBroken = QStringLiteral("Связь с роутером прервалась. Попробуйте ещё раз");
// removeFromRouter appends the last 400 characters of the command output after this ": ".
inline const QString removeIncomplete = QStringLiteral("Не удалось удалить до конца: ");
inline QString writeFailed(const QString &path, const QString &output)
{
    return QStringLiteral("Не удалось записать ") + path + QStringLiteral(": ") + output;
}
inline const QString removed = QStringLiteral("VPN удалён с роутера ✓");

// The router add-on.
inline QString priceLine(qint64 price)
{
    // The price is printed as a whole number, e.g. 199 is spliced in as "199 ₽".
    return QStringLiteral("Первые сутки бесплатно, дальше ") + QString::number(price) + QStringLiteral(" ₽ в месяц.");
}
inline QString trialPrice(qint64 price)
{
    // Starts with ": " so it reads as a continuation after a label.
    return QStringLiteral(": первые сутки бесплатно, дальше ") + QString::number(price) + QStringLiteral(" ₽ в месяц");
}
inline QString payLine(qint64 price)
{
    return QStringLiteral("Первые сутки бесплатно. Чтобы роутер работал дальше — ") + QString::number(price)
        + QStringLiteral(" ₽ в месяц.");
}
inline QString payButton(qint64 price)
{
    return QStringLiteral("Оставить роутер — ") + QString::number(price) + QStringLiteral(" ₽/мес");
}
inline const QString payNoConnection = QStringLiteral("Нет связи с сервером. Попробуйте ещё раз");
inline QString supportAboutKey(const QString &routerName)
{
    // keyMismatch has no final period, so the period added here closes its sentence before the
    // router name.
    return keyMismatch + QStringLiteral(". Роутер: ") + routerName;
}
} // namespace HomeRouterText
