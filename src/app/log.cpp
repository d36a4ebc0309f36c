/*
 * Defines one logging category per subsystem, each showing info and above by default, and
 * scrubbedError, which passes a failure's text through ErrorLog::clean so links and bearer tokens
 * stay out of log lines.
 */
#include "app/log.h"

#include "app/error_log.h"
#include "app/errors.h"

Q_LOGGING_CATEGORY(logApi, "korvalink.api", QtInfoMsg)
Q_LOGGING_CATEGORY(logSession, "korvalink.session", QtInfoMsg)
Q_LOGGING_CATEGORY(logConnection, "korvalink.connection", QtInfoMsg)
Q_LOGGING_CATEGORY(logVpn, "korvalink.vpn", QtInfoMsg)
Q_LOGGING_CATEGORY(logRouter, "korvalink.router", QtInfoMsg)
Q_LOGGING_CATEGORY(logSupport, "korvalink.support", QtInfoMsg)
Q_LOGGING_CATEGORY(logUi, "korvalink.ui", QtInfoMsg)

QString scrubbedError(std::exception_ptr error) { return ErrorLog::clean(errorText(error)); }
