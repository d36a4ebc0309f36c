/*
 * Brings the model's rows to a new list in place. First it removes rows whose key is absent from
 * the new list. Then it walks the new list position by position, inserting, moving up or updating
 * rows so each prefix matches, and finally trims leftovers. Roles are numbered from Qt::UserRole +
 * 1 in the constructor's order, and data, roleNames and the change reports all use that numbering.
 */
#include "ui/keyed_list_model.h"

#include <QSet>

namespace {
const QString keyName = QStringLiteral("key");
}

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

qsizetype KeyedListModel::rowOf(const QVariant &key, qsizetype from) const
{
    // Linear search starting at from; keys compare as QVariant here, while the removal pass
    // compares them as strings.
    for (qsizetype i = from; i < m_rows.size(); ++i)
        if (m_rows[i].value(keyName) == key)
            return i;
    return -1;
}

void KeyedListModel::setRows(const QList<QVariantMap> &rows)
{
    const int before = count();
    // A row without a key adds an empty string, so old rows without a key survive the removal
    // pass.
    QSet<QString> kept;
    for (const QVariantMap &row : rows)
        kept.insert(row.value(keyName).toString());
    // Walks backwards so each removal leaves the indexes still to be checked unchanged.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (kept.contains(m_rows[i].value(keyName).toString()))
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_rows.removeAt(i);
        endRemoveRows();
    }
    // Rows before `i` are final; whatever is at `i` or later is still to be placed.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantMap &row = rows[i];
        // Searching only from i keeps placed rows out of reach, so a key repeated in the new list
        // gets a later old duplicate or a fresh insert.
        const qsizetype at = rowOf(row.value(keyName), i);
        if (at < 0) {
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, row);
            endInsertRows();
            continue;
        }
        if (at != i) {
            // Here at is always greater than i, so the destination lies before the source, as Qt's
            // move contract requires.
            beginMoveRows({}, int(at), int(at), {}, int(i));
            m_rows.move(at, i);
            endMoveRows();
        }
        QList<int> changed;
        // Only declared roles are compared; a difference in any other map entry is neither stored
        // nor reported.
        for (int role = 0; role < m_roles.size(); ++role) {
            const QString name = QString::fromLatin1(m_roles[role]);
            if (m_rows[i].value(name) != row.value(name))
                changed.append(Qt::UserRole + 1 + role);
        }
        if (changed.isEmpty())
            continue;
        m_rows[i] = row;
        emit dataChanged(index(int(i)), index(int(i)), changed);
    }
    // Left over only when a key was given twice before and once now.
    if (m_rows.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), count() - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    if (count() != before)
        emit countChanged();
}

int KeyedListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    // Role Qt::UserRole + 1 maps to column 0, the first name given to the constructor.
    const int column = role - Qt::UserRole - 1;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[index.row()].value(QString::fromLatin1(m_roles[column]));
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int role = 0; role < m_roles.size(); ++role)
        names.insert(Qt::UserRole + 1 + role, m_roles[role]);
    return names;
}
