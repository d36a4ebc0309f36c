#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Rows for a view, each a map of role name to value with a "key" that names the row. A new
// set of rows is applied row by row: rows that left are removed, new ones inserted, moved
// ones moved and changed values reported per role, so the view keeps its delegates (their
// focus, their animations) for every row that stays.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from a controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // The roles every row carries, "key" among them.
    explicit KeyedListModel(QList<QByteArray> roles, QObject *parent = nullptr);

    void setRows(const QList<QVariantMap> &rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    qsizetype rowOf(const QVariant &key, qsizetype from) const;

    QList<QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};
