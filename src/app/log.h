#pragma once

#include <QLoggingCategory>
#include <QString>
#include <exception>

// One category per subsystem, through Qt's message handler (on macOS the system's unified
// log, elsewhere the console): info and above by default, debug detail when the usual logging
// rules switch it on (QT_LOGGING_RULES="korvalink.*.debug=true"). Free text from outside goes
// through ErrorLog::clean first: never a token, a password, a link or a query value.
Q_DECLARE_LOGGING_CATEGORY(logApi)
Q_DECLARE_LOGGING_CATEGORY(logSession)
Q_DECLARE_LOGGING_CATEGORY(logConnection)
Q_DECLARE_LOGGING_CATEGORY(logVpn)
Q_DECLARE_LOGGING_CATEGORY(logRouter)
Q_DECLARE_LOGGING_CATEGORY(logSupport)
Q_DECLARE_LOGGING_CATEGORY(logUi)

// A caught failure as a log line may show it: its text, scrubbed.
QString scrubbedError(std::exception_ptr error);
