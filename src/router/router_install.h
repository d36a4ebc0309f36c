#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class RouterSession;

// The router side answers in key=value lines.
using RouterPairs = QMap<QString, QString>;

// The public what-is-my-IP services asked through the router's VPN and from this computer.
struct RouterInstallSettings {
    QStringList ipServices{QStringLiteral("https://api.ipify.org"), QStringLiteral("https://ifconfig.me/ip")};
    std::chrono::milliseconds rulesLimit{60'000};
    std::chrono::milliseconds rulesStep{3'000};
};

RouterPairs parsePairs(const QString &text);
// What stops an installation, from the "check" answer; nothing when it may go on.
std::optional<QString> installBlocker(const RouterPairs &check);
QString refreshError(const QString &output);
// "router-" and at most 16 letters and digits of the host key's fingerprint.
QString routerHwid(const QString &hostKey);
QString _tail(const QString &text);

// The script asset, as installed on the router.
QByteArray routerScript();

// Installs, checks, sets up and configures the VPN, then starts its self-undoing trial.
// `progress` hears each stage; `checkAddresses` are what the router asks through its tunnel
// to know it still carries traffic. Fails with RouterError, or with the session's own failures.
QCoro::Task<> installOnRouter(RouterSession &session, QString hwid, std::function<void(QString)> progress, QByteArray script,
                              QString url, QStringList checkAddresses);
// Takes the VPN off whatever step an earlier attempt stopped at: where anything of it is left,
// `script` goes up first and does the removal.
QCoro::Task<> removeFromRouter(RouterSession &session, QByteArray script);
// Whether the trial's traffic rules came up within the limit.
QCoro::Task<bool> waitRouterUp(RouterSession &session, RouterInstallSettings settings = {});
QCoro::Task<RouterPairs> routerState(RouterSession &session);
// The router's public address through its VPN, or nothing.
QCoro::Task<std::optional<QString>> routerExitIp(RouterSession &session, RouterInstallSettings settings = {});
QCoro::Task<std::pair<int, QString>> confirmRouter(RouterSession &session);
// This computer's own public address, asked directly of the same services.
QCoro::Task<std::optional<QString>> _myIp(RouterInstallSettings settings = {});

// The installation from the page's button to a router that carries the home's traffic: this
// device's tunnel off (the router takes over), the connection, the router's settings address,
// the packages and the trial, the check that this computer's traffic leaves through the router,
// the confirmation, and the account read again. What the steps need from the rest of the
// program comes in as functions; any failure ends it (the router undoes its trial by itself).
struct HomeRouterInstall {
    std::function<void(QString)> progress;
    std::function<QCoro::Task<>()> tunnelOff; // empty when this device's tunnel is off
    std::function<QCoro::Task<std::unique_ptr<RouterSession>>()> connect;
    std::function<QCoro::Task<QString>()> routerUrl;
    std::function<QCoro::Task<>()> accountChanged;
    RouterInstallSettings settings;
};
QCoro::Task<> installHomeRouter(HomeRouterInstall steps);

struct HomeRouterRemoval {
    std::function<void(QString)> progress;
    std::function<QCoro::Task<std::unique_ptr<RouterSession>>()> connect;
};
QCoro::Task<> removeHomeRouter(HomeRouterRemoval steps);
