#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The small rules the views need, kept in C++ where they are tested: initials and colours of
// the letter avatar, the flag/name split of a country label, day counts and
// the television text scale.
class KlRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static KlRules *create(QQmlEngine *, QJSEngine *);

    // The house colours by name, {"accent": colour, …}.
    Q_INVOKABLE static QVariantMap palette();
    Q_INVOKABLE static QString initials(const QString &name);
    // {"top": colour, "bottom": colour}
    Q_INVOKABLE static QVariantMap avatarColors(double seed);
    // {"flag": text, "name": text}
    Q_INVOKABLE static QVariantMap splitCountry(const QVariant &value);
    Q_INVOKABLE static QString daysText(int days);
    Q_INVOKABLE static QString dayWord(int days);
    Q_INVOKABLE static bool renewalSoon(int daysLeft);
    // System text scale (the scaled size of 10 over 10) × 1.4, within 1.4 … 2.2.
    Q_INVOKABLE static double tvTextScaler(double systemTextScale);

private:
    KlRules() = default;
};
