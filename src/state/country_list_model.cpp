/*
 * Backs the server chooser. Row 0 is the automatic choice, and row n is catalogue country n−1. The
 * selection is kept as an id rather than a row, so replacing the countries keeps it.
 */
#include "state/country_list_model.h"

#include "state/country_rules.h"
#include "state/messages.h"

CountryListModel::CountryListModel(QObject *parent) : QAbstractListModel(parent) {}

void CountryListModel::setCountries(QList<Country> countries)
{
    if (countries == m_countries)
        return;
    // A full reset, because both the row count and every row may change. An identical list skips
    // the reset entirely.
    beginResetModel();
    m_countries = std::move(countries);
    endResetModel();
}

void CountryListModel::setSelectedId(const QString &id)
{
    if (id == m_selectedId)
        return;
    // The old row is looked up before the id changes, so the previous row repaints as unselected
    // and the new one as selected. An unknown id maps to row 0.
    const int before = rowOf(m_selectedId);
    m_selectedId = id;
    const int after = rowOf(id);
    for (int row : {before, after})
        emit dataChanged(index(row), index(row), {SelectedRole});
}

std::optional<QString> CountryListModel::labelOf(const QString &id) const
{
    if (id == automaticId)
        return std::nullopt;
    for (const Country &country : m_countries)
        if (country.id == id)
            return country.label;
    return std::nullopt;
}

int CountryListModel::rowOf(const QString &id) const
{
    // Adds one for the automatic row, so the first country is row 1. An id equal to automaticId
    // never matches a country and falls through to 0.
    for (qsizetype i = 0; i < m_countries.size(); ++i)
        if (m_countries[i].id == id && id != automaticId)
            return int(i) + 1;
    return 0;
}

QString CountryListModel::idAt(int row) const { return row == 0 ? automaticId : m_countries[row - 1].id; }

int CountryListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children, and it always has at least the automatic
    // row.
    return parent.isValid() ? 0 : int(m_countries.size()) + 1;
}

QVariant CountryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    if (role == ServerIdRole)
        return idAt(row);
    if (role == SelectedRole)
        return idAt(row) == m_selectedId;
    // Row 0 has no catalogue entry. Its text comes from fixed strings, it always reports working,
    // and it has no ping class.
    if (row == 0) {
        switch (role) {
        case FlagRole: return QStringLiteral("⚡");
        case NameRole: return StateText::automaticServer;
        case SubtitleRole: return StateText::automaticSubtitle;
        case PingClassRole: return {};
        case WorksRole: return true;
        default: return {};
        }
    }
    const Country &country = m_countries[row - 1];
    switch (role) {
    case FlagRole: return splitCountryLabel(country.label.value_or(QString())).flag;
    case NameRole: return splitCountryLabel(country.label.value_or(QString())).name;
    case SubtitleRole: return country.works ? StateText::serverWorks : StateText::serverUnavailable;
    // A negative ping means unmeasured and yields null rather than a speed class.
    case PingClassRole: return country.ping < 0 ? QVariant() : QVariant(pingClassOf(country.ping).toMap());
    case WorksRole: return country.works;
    default: return {};
    }
}

QHash<int, QByteArray> CountryListModel::roleNames() const
{
    return {
        {ServerIdRole, "serverId"}, {FlagRole, "flag"},         {NameRole, "name"},   {SubtitleRole, "subtitle"},
        {PingClassRole, "pingClass"}, {WorksRole, "works"},   {SelectedRole, "selected"},
    };
}
