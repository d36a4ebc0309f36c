#pragma once

#include "state/app_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// How views reach the one AppState: the QML singleton AppScope, property `state`.
class AppScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppState *state READ state CONSTANT)

public:
    // Called once by the program entry before the interface loads.
    static void setState(AppState *state);
    static AppScope *create(QQmlEngine *, QJSEngine *);

    AppState *state() const;

private:
    AppScope() = default;
};
