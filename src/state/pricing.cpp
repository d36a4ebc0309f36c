#include "state/pricing.h"

QString dayWord(qint64 count)
{
    // Non-negative remainders: -1 ends in 9 and 99.
    const qint64 lastTwo = (count % 100 + 100) % 100;
    const qint64 last = (count % 10 + 10) % 10;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("день");
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("дня");
    return QStringLiteral("дней");
}
