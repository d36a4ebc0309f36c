#pragma once

#include <QObject>
#include <QStringList>
#include <exception>

class Preferences;
class QQmlEngine;

// The last ten unhandled errors, scrubbed of links, kept in the preferences so a user can
// attach them to a support message. Handled errors never come here.
class ErrorLog {
public:
    static constexpr int maxLines = 10;
    static constexpr int maxTextLength = 300;

    // Routes errors escaping detached tasks and timer jobs here, using `store` from now on.
    static void install(Preferences &store);
    // Stops using that store (it is going away); errors are dropped until the next install.
    static void uninstall();
    // Also records what the QML engine reports while building or drawing the interface.
    static void watch(QQmlEngine &engine);

    static void add(const QString &errorText);
    static void add(std::exception_ptr error);
    static QString clean(const QString &errorText);
    static QStringList recent();
    static QString withReport(const QString &message, const QStringList &lines);
    // Takes these lines out (each once), as when they went out with a message.
    static void remove(const QStringList &lines);
    static void clear();

private:
    static void reportUncaught(std::exception_ptr error);
};

// Tells that the error log changed (a line added or taken out), on the thread that changed it.
class ErrorLogNotifier : public QObject {
    Q_OBJECT
public:
    static ErrorLogNotifier &instance();

signals:
    void changed();
};
