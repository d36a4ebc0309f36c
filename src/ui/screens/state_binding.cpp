/*
 * Swaps the bound state. std::exchange leaves watching empty while the old connections are broken,
 * so binding null ends with no connections, and watch runs only for a non-null state.
 */
#include "ui/screens/state_binding.h"

#include "state/app_state.h"

bool rebindState(QPointer<AppState> &bound, QList<QMetaObject::Connection> &watching, AppState *state,
                 const std::function<QList<QMetaObject::Connection>(AppState &)> &watch)
{
    if (state == bound)
        return false;
    for (const auto &connection : std::exchange(watching, {}))
        QObject::disconnect(connection);
    bound = state;
    if (state)
        watching = watch(*state);
    return true;
}
