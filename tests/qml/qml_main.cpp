// Qt Quick Test runner with the application's QML module registered and the house fonts loaded.
#include "app/theme.h"
#include "platform/motion.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

extern void qml_register_types_Korvalink();

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qml_register_types_Korvalink();
        buildTheme(*qGuiApp);
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(korvalink_qml, Setup)

#include "qml_main.moc"
