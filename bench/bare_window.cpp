// The yardstick of the benchmarks: a minimal Qt Quick window, measured the same way as the app.
#include "bare_scene.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    if (!showBareWindow(engine))
        return 1;
    return application.exec();
}
