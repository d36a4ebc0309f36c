/*
 * Replaces the catalogue's country list or configuration document and emits the matching signal
 * only when the new value differs.
 */
#include "state/catalogue.h"

void Catalogue::setCountries(QList<Country> countries)
{
    if (countries == m_countries.countries())
        return;
    m_countries.setCountries(std::move(countries));
    emit countriesChanged();
}

void Catalogue::setConfig(Json config)
{
    if (m_config == config)
        return;
    m_config = std::move(config);
    emit configChanged();
}
