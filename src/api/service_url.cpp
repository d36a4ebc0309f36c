/*
 * Decides which origin the program talks to and which links from the service may be opened.
 * serviceOrigin feeds the environment override, the build-time host and the development flag into
 * originFromOverride, which falls back to https plus the built-in host when the override is empty,
 * not honoured, malformed or on a disallowed scheme. openableWebUrl applies the same rule: https
 * anywhere, http only on loopback.
 */
#include "api/service_url.h"

#include <QHostAddress>

#if !defined(KORVALINK_SERVICE_HOST) || !defined(KORVALINK_SERVICE_URL_OVERRIDE)
#error "KORVALINK_SERVICE_HOST and KORVALINK_SERVICE_URL_OVERRIDE must be defined by the build"
#endif

bool isLoopbackHost(const QString &host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl originFromOverride(const QString &override, const QString &builtInHost, bool developmentBuild)
{
    const QUrl builtIn(QStringLiteral("https://") + builtInHost);
    if (override.isEmpty())
        return builtIn;
    if (!developmentBuild) {
        qWarning("KORVALINK_SERVICE_URL ignored: only development builds honour it");
        return builtIn;
    }
    QUrl url(override, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return builtIn;
    const QString scheme = url.scheme();
    const bool allowed = scheme == QLatin1String("https")
        || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
    if (!allowed) {
        qWarning("KORVALINK_SERVICE_URL ignored: plain http is only allowed for loopback addresses");
        return builtIn;
    }
    url.setPath({});
    url.setQuery(QString());
    url.setFragment({});
    return url;
}

QUrl serviceOrigin()
{
    return originFromOverride(qEnvironmentVariable("KORVALINK_SERVICE_URL"), QStringLiteral(KORVALINK_SERVICE_HOST),
                              KORVALINK_SERVICE_URL_OVERRIDE);
}

QUrl apiBaseUrl()
{
    QUrl url = serviceOrigin();
    url.setPath(QStringLiteral("/api/app/v1"));
    return url;
}

std::optional<QUrl> openableWebUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed = scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
    if (!url.isValid() || url.host().isEmpty() || !allowed)
        return std::nullopt;
    return url;
}
