/*
 * Implements the rules singleton that QML reaches. create hands every engine the same instance and
 * marks it as C++-owned, so the JavaScript engine never deletes it. The other functions are static
 * and keep no state: they turn names, seeds and day counts into text, colours and maps. The day
 * and country wording comes from the state layer's free functions.
 */
#include "ui/widgets/common.h"

#include "app/palette.h"

#include "state/country_rules.h"
#include "state/pricing.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <cmath>

namespace {
QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // toNextBoundary returns -1 when no boundary follows, as with empty text, and the text is then
    // returned as it is; cutting at a grapheme boundary keeps combined characters whole.
    return end <= 0 ? text : text.left(end);
}
} // namespace

KlRules *KlRules::create(QQmlEngine *, QJSEngine *)
{
    static KlRules *rules = [] {
        auto *r = new KlRules;
        QJSEngine::setObjectOwnership(r, QJSEngine::CppOwnership);
        return r;
    }();
    return rules;
}

QVariantMap KlRules::palette()
{
    QVariantMap colours;
    for (const auto &[name, rgb] : Palette::named)
        colours.insert(QLatin1String(name), QColor::fromRgba(rgb));
    return colours;
}

QString KlRules::initials(const QString &name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    QString result;
    // Only the first two words count, so "mary jane smith" gives "MJ"; a blank name gives "?".
    for (const QString &part : parts.mid(0, 2))
        result += firstGrapheme(part).toUpper();
    return result.isEmpty() ? QStringLiteral("?") : result;
}

QVariantMap KlRules::avatarColors(double seed)
{
    static const std::pair<QRgb, QRgb> pairs[7] = {
        {0xFFFF885E, 0xFFFF516A}, {0xFFFFCD6A, 0xFFFFA85C}, {0xFFE0A2F3, 0xFFD669ED}, {0xFFA0DE7E, 0xFF54CB68},
        {0xFF53EDD6, 0xFF28C9B7}, {0xFF72D5FD, 0xFF2A9EF1}, {0xFFFFA8A8, 0xFFFF719A},
    };
    // trunc, fabs and fmod map any finite seed into 0…6, negative seeds included: -9.7 becomes 9,
    // and 9 mod 7 gives index 2.
    const auto index = static_cast<qint64>(std::fmod(std::fabs(std::trunc(seed)), 7.0));
    return {{QStringLiteral("top"), QColor::fromRgba(pairs[index].first)},
            {QStringLiteral("bottom"), QColor::fromRgba(pairs[index].second)}};
}

QVariantMap KlRules::splitCountry(const QVariant &value)
{
    const CountryLabel label = splitCountryLabel(value.isNull() ? QString() : value.toString());
    return {{QStringLiteral("flag"), label.flag}, {QStringLiteral("name"), label.name}};
}

QString KlRules::daysText(int days) { return QString::number(days) + QLatin1Char(' ') + ::dayWord(days); }

QString KlRules::dayWord(int days) { return ::dayWord(days); }

bool KlRules::renewalSoon(int daysLeft) { return ::renewalSoon(daysLeft); }

// A system scale of 1.2 gives 1.68; any scale of 1 or less gives 1.4, and any scale above about
// 1.57 gives 2.2.
double KlRules::tvTextScaler(double systemTextScale) { return std::clamp(systemTextScale * 1.4, 1.4, 2.2); }
