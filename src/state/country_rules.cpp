#include "state/country_rules.h"

#include "state/messages.h"

#include <QTextBoundaryFinder>

CountryLabel splitCountryLabel(const QString &label)
{
    const QString text = label.trimmed();
    const QString globe = QStringLiteral("🌐");
    const QString &unnamed = StateText::unnamedServer;
    if (text.isEmpty() || text == QLatin1String("null"))
        return {globe, unnamed};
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
    if (ping < 70)
        return {3, QColor(0xFF34D399), StateText::pingFast};
    if (ping < 130)
        return {2, QColor(0xFFFBBF24), StateText::pingMedium};
    return {1, QColor(0xFFFF5D7A), StateText::pingSlow};
}

QVariantMap PingClass::toMap() const
{
    return {{QStringLiteral("bars"), bars}, {QStringLiteral("color"), color}, {QStringLiteral("label"), label}};
}
