#pragma once

#include <QString>
#include <chrono>

// Every system path, tool and pace the macOS engine uses. The defaults are the real macOS
// values; tests point them at a scratch root and stand-in tools.
struct MacSystem {
    QString helperDir = QStringLiteral("/Library/PrivilegedHelperTools");
    QString sudoersFile = QStringLiteral("/etc/sudoers.d/korvalink");
    QString adminGroup = QStringLiteral("wheel");
    QString osascript = QStringLiteral("/usr/bin/osascript");
    QString sudo = QStringLiteral("sudo");
    QString netstat = QStringLiteral("netstat");
    QString id = QStringLiteral("id");
    QString cmp = QStringLiteral("cmp");
    QString visudo = QStringLiteral("visudo");
    std::chrono::milliseconds pollWait{500};
    std::chrono::milliseconds watchPeriod{3000};

    QString helperPath() const { return helperDir + QStringLiteral("/korvalink-vpn"); }
    QString installedCorePath() const { return helperDir + QStringLiteral("/korvalink-xray"); }
};
