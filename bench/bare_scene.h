#pragma once

#include <QQmlApplicationEngine>
#include <QQuickWindow>

// The yardsticks' window: one line of text on the program's background, saying "first frame"
// when it is on screen. False when it did not load.
inline bool showBareWindow(QQmlApplicationEngine &engine)
{
    engine.loadData("import QtQuick\nWindow { width: 420; height: 800; visible: true; color: '#04050D'\n"
                    "Text { anchors.centerIn: parent; text: 'Korvalink'; color: 'white' } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { qInfo("first frame"); }, Qt::SingleShotConnection);
    return true;
}
