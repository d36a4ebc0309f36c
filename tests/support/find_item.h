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
