// The yardstick of the benchmarks: a minimal Qt Quick window, measured the same way as the app.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 420; height: 800; visible: true; color: '#04050D'\n"
                    "Text { anchors.centerIn: parent; text: 'Korvalink'; color: 'white' } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { qInfo("first frame"); }, Qt::SingleShotConnection);
    return application.exec();
}
