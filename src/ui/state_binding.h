#pragma once

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QVariantList>
#include <QPointer>
#include <functional>

class AppState;

// Binds a screen's controller to the application state: drops the connections made to the
// previous state and lets `watch` make those to the new one. False when `state` is the one
// already bound (nothing changes then).
bool rebindState(QPointer<AppState> &bound, QList<QMetaObject::Connection> &watching, AppState *state,
                 const std::function<QList<QMetaObject::Connection>(AppState &)> &watch);

// A controller's busy flag for the length of a scope: raised now, lowered on every way out
// (early returns and failures included) unless the controller went first.
class BusyScope {
public:
    BusyScope(QObject &owner, std::function<void(bool)> set) : m_owner(&owner), m_set(std::move(set)) { m_set(true); }
    ~BusyScope()
    {
        if (m_owner)
            m_set(false);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    QPointer<QObject> m_owner;
    std::function<void(bool)> m_set;
};

// Each named property of an object tells its own change: `publish` reads them all and emits
// the notify signal of every one whose value differs from the last reading, so a view
// re-evaluates only what changed. The first reading is taken at construction.
class ChangeNotifier {
public:
    ChangeNotifier(QObject &object, QList<QByteArray> properties);
    void publish();

private:
    QObject &m_object;
    QList<QMetaProperty> m_properties;
    QVariantList m_values;
};
