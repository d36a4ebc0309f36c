#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

class AppState;
class FakeEngine;
class QQuickWindow;

// Counts the QObjects alive from now on (through Qt's object hooks); call before any exists.
void countLiveObjects();

// Weeks of use compressed in time, through the program's own state and window: 500 connects
// and disconnects with the stand-in tunnel (every tenth failing, every fifth reconnecting once
// it is up), 2 000 profile syncs, 200 tours of every tab and the server chooser, 100 support
// messages and 50 sign-outs and sign-ins, in ten rounds of a tenth each. After every round it
// tells `report` "endurance round N rss_kb=… objects=…"; the first round is the warm-up.
QCoro::Task<> endure(AppState &state, QQuickWindow &window, FakeEngine &engine, std::function<void(QString)> report);
