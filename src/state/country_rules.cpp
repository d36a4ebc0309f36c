/*
 * Turns raw catalogue labels and ping times into display pieces: a flag and name pair, and a speed
 * class.
 */
#include "state/country_rules.h"

#include "app/palette.h"

#include "state/messages.h"

#include <QTextBoundaryFinder>

CountryLabel splitCountryLabel(const QString &label)
{
    const QString text = label.trimmed();
    const QString globe = QStringLiteral("🌐");
    const QString &unnamed = StateText::unnamedServer;
    if (text.isEmpty() || text == QLatin1String("null"))
        return {globe, unnamed};
    // The first grapheme cluster is taken as the flag, so a multi-codepoint flag stays whole. A
    // leading letter means there is no flag.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    const QString first = end <= 0 ? text : text.left(end);
    if (QChar::isLetter(first.toUcs4().value(0)))
        return {globe, text};
    const QString rest = text.mid(first.size()).trimmed();
    return {first, rest.isEmpty() ? unnamed : rest};
}

PingClass pingClassOf(int ping)
{
    // For example, 69 ms gives three green bars, 70 gives two amber, and 130 or more gives one
    // red.
    if (ping < 70)
        return {3, QColor(Palette::green), StateText::pingFast};
    if (ping < 130)
        return {2, QColor(Palette::amber), StateText::pingMedium};
    return {1, QColor(Palette::red), StateText::pingSlow};
}

QVariantMap PingClass::toMap() const
{
    return {{QStringLiteral("bars"), bars}, {QStringLiteral("color"), color}, {QStringLiteral("label"), label}};
}
