#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>

// The SHA-256 of the core build the bundle ships for that processor, as set by the build.
QString builtInCoreSha256(bool arm64);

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
    QString shasum = QStringLiteral("shasum");
    QString visudo = QStringLiteral("visudo");
    // The cores the bundle ships, by SHA-256 (lower-case hex): nothing else is installed as root.
    QString coreSha256Arm64 = builtInCoreSha256(true);
    QString coreSha256X64 = builtInCoreSha256(false);
    std::chrono::milliseconds pollWait{500};
    std::chrono::milliseconds watchPeriod{3000};
    // A helper call ends within about 15 s; the password dialog waits for a person.
    std::chrono::milliseconds helperTimeLimit{30'000};
    std::chrono::milliseconds dialogTimeLimit{300'000};

    // Whether this system can carry the tunnel at all: a Mac can; elsewhere the program runs
    // without a core, and a missing core is no damaged installation.
#ifdef Q_OS_MACOS
    bool carriesTunnel = true;
#else
    bool carriesTunnel = false;
#endif

    QString helperPath() const { return helperDir + QStringLiteral("/korvalink-vpn"); }
    QString installedCorePath() const { return helperDir + QStringLiteral("/korvalink-xray"); }
};
