/*
 * rebindState moves a controller's listening from one application state to another, dropping the
 * old connections before `watch` makes the new ones. ChangeNotifier keeps the last value read for
 * each named property and, on publish, emits only the notify signals of properties whose values
 * have moved since then.
 */
#include "ui/state_binding.h"

#include "state/app_state.h"

bool rebindState(QPointer<AppState> &bound, QList<QMetaObject::Connection> &watching, AppState *state,
                 const std::function<QList<QMetaObject::Connection>(AppState &)> &watch)
{
    if (state == bound)
        return false;
    // std::exchange empties `watching` before the disconnects run, so the list never keeps dead
    // connections, even when the new state is null and `watch` is not called.
    for (const auto &connection : std::exchange(watching, {}))
        QObject::disconnect(connection);
    bound = state;
    if (state)
        watching = watch(*state);
    return true;
}

ChangeNotifier::ChangeNotifier(QObject &object, QList<QByteArray> properties) : m_object(object)
{
    const QMetaObject &meta = *object.metaObject();
    for (const QByteArray &name : properties) {
        // A name the object lacks gives index -1 and an invalid property, which the assertion
        // reports in debug builds.
        const QMetaProperty property = meta.property(meta.indexOfProperty(name.constData()));
        Q_ASSERT_X(property.isValid() && property.hasNotifySignal(), "ChangeNotifier", name.constData());
        m_properties.append(property);
        m_values.append(property.read(&object));
    }
}

void ChangeNotifier::publish()
{
    for (qsizetype i = 0; i < m_properties.size(); ++i) {
        QVariant now = m_properties[i].read(&m_object);
        if (now == m_values[i])
            continue;
        m_values[i] = std::move(now);
        m_properties[i].notifySignal().invoke(&m_object);
    }
}
