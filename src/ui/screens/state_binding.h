#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <functional>

class AppState;

// Binds a screen's controller to the application state: drops the connections made to the
// previous state and lets `watch` make those to the new one. False when `state` is the one
// already bound (nothing changes then).
bool rebindState(QPointer<AppState> &bound, QList<QMetaObject::Connection> &watching, AppState *state,
                 const std::function<QList<QMetaObject::Connection>(AppState &)> &watch);
