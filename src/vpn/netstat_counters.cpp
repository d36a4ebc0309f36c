/*
 * Pulls the tunnel's byte counters out of netstat text, one line at a time; the first line that
 * qualifies and has two readable numbers is the answer.
 */
#include "vpn/netstat_counters.h"

#include <QRegularExpression>
#include <QStringList>

std::optional<NetstatCounters> parseNetstatCounters(const QString &netstatOutput)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    for (const QString &line : netstatOutput.split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(whitespace, Qt::SkipEmptyParts);
        const qsizetype n = fields.size();
        // The header line starts with a column title, not the interface name, so it is skipped
        // here.
        if (n < 10 || fields[0] != QLatin1String("utun123") || !fields[2].startsWith(QLatin1String("<Link")))
            continue;
        bool inputOk = false;
        bool outputOk = false;
        // With 11 fields (address present), n-5 is index 6 and n-2 is index 9. With 10 fields they
        // are 5 and 8. Either way these are the input and output byte columns.
        const qint64 input = fields[n - 5].toLongLong(&inputOk);
        const qint64 output = fields[n - 2].toLongLong(&outputOk);
        if (inputOk && outputOk)
            return NetstatCounters{input, output};
    }
    return std::nullopt;
}
