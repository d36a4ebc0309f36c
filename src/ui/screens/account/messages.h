/*
 * Collects the account screens' user-facing texts: constants for fixed wording and small inline
 * builders that fill numbers and amounts into templates with QString::arg.
 */
#pragma once

#include <QString>

// What the account screens (subscription, devices, profile) say to the user.
namespace AccountText {
// Subscription and payment.
inline const QString noConnection = QStringLiteral("Нет связи с сервером");
inline const QString perMonth = QStringLiteral(" / мес");
// each arrives as formatted money text; the no-break space keeps the amount and the currency sign
// on one line.
inline QString deviceHint(int included, const QString &each)
{
    return QStringLiteral("В тариф входит %1, каждое следующее — +%2\u00A0₽ на этом тарифе").arg(included).arg(each);
}
// dayWord arrives already in the right form for days, since the template makes no plural choice of
// its own.
inline QString enoughFor(qint64 days, const QString &dayWord)
{
    return QStringLiteral("Хватит на %1 %2").arg(days).arg(dayWord);
}
// money arrives formatted; only the count is numeric.
inline QString extraDevices(qint64 count, const QString &money)
{
    return QStringLiteral("В том числе дополнительные устройства (%1): +%2").arg(count).arg(money);
}
inline QString payDescription(qint64 price, qint64 days)
{
    // Both numbers are inserted raw, with no grouping or plural choice.
    return QStringLiteral("К оплате %1 рублей. Подписка будет действовать ещё %2 дней. Без автосписаний.").arg(price).arg(days);
}
inline QString paySbp(const QString &money) { return QStringLiteral("Оплатить %1 через СБП").arg(money); }
inline const QString paySbpPlain = QStringLiteral("Оплатить через СБП");

// Devices.
inline QString devicesOf(qsizetype count, const QString &allowed)
{
    // E.g. devicesOf(2, "5") gives "2 из 5". allowed is text so that unknownAllowance can stand in
    // for an unknown limit.
    return QString::number(count) + QStringLiteral(" из ") + allowed;
}
inline const QString unknownAllowance = QStringLiteral("—");
inline const QString unbindNoConnection = QStringLiteral("Нет связи с сервером. Устройство не отключено");
inline const QString approveNoConnection = QStringLiteral("Нет связи с сервером. Попробуйте ещё раз");
inline const QString deviceConnected = QStringLiteral("Устройство подключено ✓");

// Profile.
inline const QString phoneSignIn = QStringLiteral("Вход по номеру телефона");
// account is appended right after the template's trailing space; an empty account leaves that
// space at the end.
inline QString telegramSignIn(const QString &account) { return QStringLiteral("Вход через Telegram ") + account; }
inline const QString newLinkReady = QStringLiteral("Новая ссылка готова ✓");
} // namespace AccountText
