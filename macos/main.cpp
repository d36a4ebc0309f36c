// The host program: makes the application object with its desktop decisions and hands control
// to the library's entry.
#include "main.h"

#include <QApplication>

#ifdef Q_OS_MACOS
void installReopenHandler(); // reopen_mac.mm
#endif

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Korvalink"));
    QApplication application(argc, argv);
    // Closing the window only hides it: the tray and a running VPN stay.
    application.setQuitOnLastWindowClosed(false);
#ifdef Q_OS_MACOS
    installReopenHandler();
#endif
    return korvalink::main(application);
}
