/*
 * Keeps the one AppState behind a guarded pointer that setState fills, and gives QML one lazily
 * built AppScope whose state reads it. Both objects are marked C++-owned, so the JS engine never
 * deletes them.
 */
#include "state/app_scope.h"

#include <QJSEngine>
#include <QPointer>

namespace {
QPointer<AppState> &theState()
{
    // A QPointer turns null when the state it points to is destroyed, so state() then returns
    // nullptr.
    static QPointer<AppState> state;
    return state;
}
} // namespace

void AppScope::setState(AppState *state) { theState() = state; }

AppScope *AppScope::create(QQmlEngine *, QJSEngine *)
{
    static AppScope *scope = [] {
        auto *s = new AppScope;
        QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
        return s;
    }();
    return scope;
}

AppState *AppScope::state() const
{
    AppState *state = theState();
    if (state)
        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}
