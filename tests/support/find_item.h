#pragma once

#include <QQuickItem>
#include <functional>

// The item of that object name under `item` (itself included), depth first; null if none.
inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Runs `run` on every object of class `className` held by an item under `item`: the
// controllers that QML views own.
inline void forEachObjectOf(QQuickItem *item, const char *className, const std::function<void(QObject *)> &run)
{
    for (QObject *object : item->children())
        if (qstrcmp(object->metaObject()->className(), className) == 0)
            run(object);
    for (QQuickItem *child : item->childItems())
        forEachObjectOf(child, className, run);
}

// Runs `run` on every item under `item` (itself included) whose QML type is `typeName`, a
// type written in QML (its class is named after it) or in C++.
inline void forEachItemOfType(QQuickItem *item, const char *typeName, const std::function<void(QQuickItem *)> &run)
{
    const QByteArray className = item->metaObject()->className();
    if (className == typeName || className.startsWith(QByteArray(typeName) + "_QMLTYPE_"))
        run(item);
    for (QQuickItem *child : item->childItems())
        forEachItemOfType(child, typeName, run);
}
