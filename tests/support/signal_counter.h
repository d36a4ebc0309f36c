/*
 * Sums the emissions of an object's signals through one QSignalSpy per signal, set up at
 * construction; count() adds the spies' totals, so only emissions after construction are seen.
 */
#pragma once

#include <QMetaMethod>
#include <QSignalSpy>
#include <memory>
#include <vector>

// Counts every signal an object emits (QObject's own destroyed/objectNameChanged aside).
class SignalCounter {
public:
    explicit SignalCounter(const QObject &object)
    {
        const QMetaObject *meta = object.metaObject();
        // Starting past QObject's own methods leaves out destroyed and objectNameChanged.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(&object, ("2" + method.methodSignature()).constData()));
        }
    }
    int count() const
    {
        int total = 0;
        for (const auto &spy : m_spies)
            total += int(spy->count());
        return total;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
