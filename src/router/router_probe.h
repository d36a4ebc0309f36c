#pragma once

#include "vpn/mac_system.h"

#include <QCoroTask>
#include <QHostAddress>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <utility>

enum class RouterVerdict { notFound, unsupported, soon, flashable, install };

// What the probe concluded about the home router.
struct RouterInfo {
    std::optional<QString> ip;
    std::optional<QString> vendor;
    std::optional<QString> model;
    RouterVerdict verdict = RouterVerdict::notFound;
    std::optional<QString> guideUrl; // only with flashable

    // The model alone when it already starts with the vendor; else both; "" when neither.
    QString name() const;
    bool operator==(const RouterInfo &) const = default;
};

// What the probe saw of the router; each sign may be missing.
struct RouterSigns {
    std::optional<QString> manufacturer; // of the UPnP device description
    std::optional<QString> modelName;
    std::optional<QString> server;       // the web page's "server" header
    std::optional<QString> page;         // the web page, about its first 64 KiB
    std::optional<QString> banner;       // the first line of the SSH greeting
};

// Where the probe looks. The defaults are the home network's real ones; tests aim them at
// loopback or a network namespace of their own.
struct RouterProbeSettings {
    QString netstat = MacSystem().netstat;
    QHostAddress ssdpGroup{QStringLiteral("239.255.255.250")};
    quint16 ssdpPort = 1900;
    quint16 httpPort = 80;
    quint16 httpsPort = 443;
    quint16 sshPort = 22;
    std::chrono::milliseconds wait{3000}; // every network wait
};

// Finds the home router and judges it. Never fails: an error only makes a sign missing.
QCoro::Task<RouterInfo> probeRouter(RouterProbeSettings settings = {});
RouterInfo classifyRouter(const QString &gateway, const RouterSigns &signs);

QCoro::Task<std::optional<QString>> defaultGateway(RouterProbeSettings settings);
// The home gateway in the macOS routing table ("netstat -rn -f inet"), if any.
std::optional<QString> gatewayFromMac(const QString &table);
bool _homeIp(const QString &address);

// The first SSDP answer naming a description: (its host, its location).
QCoro::Task<std::optional<std::pair<QString, QUrl>>> _ssdp(RouterProbeSettings settings);
// (the "server" header, the body decoded leniently), or nothing on any failure.
QCoro::Task<std::optional<std::pair<std::optional<QString>, QString>>> _get(QUrl uri, std::chrono::milliseconds wait);
QCoro::Task<std::optional<QString>> _sshBanner(QString address, RouterProbeSettings settings);
std::optional<QString> _title(const std::optional<QString> &html);
std::optional<QString> _xmlTag(const QString &xml, const QString &element);
std::optional<QString> _clean(const std::optional<QString> &text);

// The most of a router's web page that is kept for matching.
inline constexpr qsizetype routerPageBytes = 65536;
