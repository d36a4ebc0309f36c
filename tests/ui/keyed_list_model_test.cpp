/*
 * Tests KeyedListModel, whose rows are maps matched by their key field. setRows compares the new
 * rows with the current ones and tells views about each removal, insertion, move or value change
 * instead of resetting. noticesOf turns those signals into letters, so each case is written as a
 * from, a to and an expected string. The second test checks that only changed roles are reported
 * and that countChanged fires only when the size changes.
 */
#include "ui/keyed_list_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
QList<QVariantMap> rowsOf(const QString &spec)
{
    // "a1 b2": key a with value 1, key b with value 2.
    QList<QVariantMap> rows;
    for (const QString &word : spec.split(u' ', Qt::SkipEmptyParts))
        rows.append({{QStringLiteral("key"), word.left(1)}, {QStringLiteral("value"), word.mid(1)}});
    return rows;
}

// What a view saw, one letter per notice: r removed, i inserted, m moved, c changed, R reset.
QString noticesOf(KeyedListModel &model, const QString &from, const QString &to)
{
    // The starting rows are set before any connection exists, so their notices are not recorded.
    model.setRows(rowsOf(from));
    QString seen;
    const auto note = [&seen](QChar c) { return [&seen, c] { seen += c; }; };
    QList<QMetaObject::Connection> watching{
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, note(u'r')),
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, note(u'i')),
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, note(u'm')),
        QObject::connect(&model, &QAbstractItemModel::dataChanged, note(u'c')),
        QObject::connect(&model, &QAbstractItemModel::modelReset, note(u'R')),
    };
    model.setRows(rowsOf(to));
    // Disconnecting is required: the lambdas refer to seen, which dies on return, while the model
    // lives on.
    for (const auto &connection : watching)
        QObject::disconnect(connection);
    return seen;
}
} // namespace

TEST(KeyedListModel, AppliesANewSetRowByRow)
{
    // A move plus a value change gives m then c, and emptying the model removes rows one by one.
    // Duplicate keys are matched as separate rows. No case ever produces a reset.
    const struct {
        const char *from, *to, *notices;
    } cases[] = {
        {"a1 b1 c1", "a1 b1 c1", ""},
        {"a1 b1 c1", "a1 b2 c1", "c"},
        {"a1 b1 c1", "a1 c1", "r"},
        {"a1 b1", "a1 x1 b1", "i"},
        {"a1 b1 c1", "c1 a1 b1", "m"},
        {"a1 b1", "b2 a1", "mc"},
        {"a1 b1", "", "rr"},
        {"a1 a1 b1", "a1 b1", "mr"},
        {"", "a1 a1", "ii"},
    };
    for (const auto &c : cases) {
        KeyedListModel model({"key", "value"});
        EXPECT_EQ(noticesOf(model, QString::fromLatin1(c.from), QString::fromLatin1(c.to)), QString::fromLatin1(c.notices))
            << c.from << " → " << c.to;
        EXPECT_EQ(model.rows(), rowsOf(QString::fromLatin1(c.to))) << c.from << " → " << c.to;
        EXPECT_EQ(model.rowCount(), model.count());
    }
}

TEST(KeyedListModel, ReportsOnlyTheRolesThatChanged)
{
    KeyedListModel model({"key", "name", "selected"});
    model.setRows({{{"key", "a"}, {"name", "A"}, {"selected", true}}});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counted(&model, &KeyedListModel::countChanged);
    model.setRows({{{"key", "a"}, {"name", "A"}, {"selected", false}}});
    ASSERT_EQ(changed.count(), 1);
    // The third dataChanged argument lists only the role of selected, not name or key.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{model.roleNames().key("selected")});
    EXPECT_EQ(model.data(model.index(0), model.roleNames().key("selected")), false);
    EXPECT_EQ(counted.count(), 0);
    model.setRows({});
    EXPECT_EQ(counted.count(), 1);
}
