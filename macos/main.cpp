// The host program: makes the application object and hands control to the library's entry.
#include "main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Korvalink"));
    QApplication application(argc, argv);
    return korvalink::main(application);
}
