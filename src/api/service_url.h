#pragma once

#include <QUrl>
#include <optional>

// The service's origin: https://<build-time host>, or, in a development build only,
// KORVALINK_SERVICE_URL from the environment. Plain http is honoured only for loopback
// addresses; anything else that is not https falls back to the built-in host.
QUrl serviceOrigin();

// "<origin>/api/app/v1".
QUrl apiBaseUrl();

// Picks the origin from an override text, honoured only in a development build; exposed for tests.
QUrl originFromOverride(const QString &override, const QString &builtInHost, bool developmentBuild);

// Whether a host name or address is this machine's loopback (plain http is safe only there).
bool isLoopbackHost(const QString &host);

// A web address from the service that may be handed to the system's opener: https, or http
// on a loopback host. Nothing for anything else (file:, custom schemes, plain http outside).
std::optional<QUrl> openableWebUrl(const QString &text);
