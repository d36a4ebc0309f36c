// The second yardstick: the bare window of bare_window.cpp with what the program needs from
// its first second loaded and started the way the program does — a widget application with a
// tray icon, TLS, the key store asked once, Bluetooth's discovery made ready. Measured the same
// way as the program: the floor its libraries set, before any of its own work.
#include <QApplication>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QIcon>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSslSocket>
#include <QSystemTrayIcon>
#include <qt6keychain/keychain.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QPixmap mark(32, 32);
    mark.fill(Qt::white);
    QSystemTrayIcon tray{QIcon(mark)};
    tray.show();
    QSslSocket::supportsSsl(); // loads the TLS backend
    QKeychain::ReadPasswordJob read(QStringLiteral("Korvalink"));
    read.setAutoDelete(false); // it lives on this stack
    read.setKey(QStringLiteral("kl_token"));
    read.start();
    QBluetoothDeviceDiscoveryAgent discovery;
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 420; height: 800; visible: true; color: '#04050D'\n"
                    "Text { anchors.centerIn: parent; text: 'Korvalink'; color: 'white' } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { qInfo("first frame"); }, Qt::SingleShotConnection);
    return application.exec();
}
