#pragma once

#include "state/country_list_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The public catalogue: the countries that can be chosen and the configuration document.
class Catalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of AppState")

    Q_PROPERTY(CountryListModel *countries READ countryList CONSTANT)

public:
    using QObject::QObject;

    CountryListModel *countryList() { return &m_countries; }
    const CountryListModel &countryModel() const { return m_countries; }
    const QList<Country> &countries() const { return m_countries.countries(); }
    const std::optional<Json> &config() const { return m_config; }
    // The label of a country by its id; none for the automatic choice and unknown ids.
    std::optional<QString> labelOf(const QString &id) const { return m_countries.labelOf(id); }
    // Marks the chosen row.
    void select(const QString &id) { m_countries.setSelectedId(id); }

    void setCountries(QList<Country> countries);
    void setConfig(Json config);

signals:
    void countriesChanged();
    void configChanged();

private:
    CountryListModel m_countries;
    std::optional<Json> m_config;
};
