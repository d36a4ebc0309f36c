#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

// A catalogue label split into its flag and the country's name. Labels that start with a
// letter, and empty ones, get the globe; a missing name reads "Сервер".
struct CountryLabel {
    QString flag;
    QString name;
};
CountryLabel splitCountryLabel(const QString &label);

// The speed class of a round-trip time in milliseconds.
struct PingClass {
    int bars; // 1…3
    QColor color;
    QString label;

    // {"bars", "color", "label"} for the views.
    QVariantMap toMap() const;
};
PingClass pingClassOf(int ping);
