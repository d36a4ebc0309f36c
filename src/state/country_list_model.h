#pragma once

#include "state/documents.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The server chooser's rows: the automatic choice first, then the catalogue's countries (none
// until a catalogue arrives).
class CountryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        ServerIdRole = Qt::UserRole + 1,
        FlagRole,
        NameRole,
        SubtitleRole,
        PingClassRole, // {"bars", "color", "label"}, or null when not measured
        WorksRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    static inline const QString automaticId = QStringLiteral("auto");

    explicit CountryListModel(QObject *parent = nullptr);

    void setCountries(QList<Country> countries);
    void setSelectedId(const QString &id);
    const QList<Country> &countries() const { return m_countries; }
    // The label of the chosen country, or none for the automatic choice and unknown ids.
    std::optional<QString> labelOf(const QString &id) const;
    // Row of a server id; 0 (the automatic row) for unknown ids.
    Q_INVOKABLE int rowOf(const QString &id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString idAt(int row) const;

    QList<Country> m_countries;
    QString m_selectedId = automaticId;
};
