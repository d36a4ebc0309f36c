// The second yardstick: the bare window of bare_window.cpp with what the program needs from
// its first second loaded and started the way the program does — a widget application with a
// tray icon, TLS, the key store asked once, Bluetooth's discovery made ready. Measured the same
// way as the program: the floor its libraries set, before any of its own work.
#include "bare_scene.h"

#include <QApplication>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QIcon>
#include <QPixmap>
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
    if (!showBareWindow(engine))
        return 1;
    return application.exec();
}
