#include "api/service_url.h"

#include <gtest/gtest.h>

TEST(ServiceUrl, OverrideAcceptsHttpsAnywhereAndHttpOnlyOnLoopback)
{
    const QString host = QStringLiteral("service.example");
    struct Case {
        const char *override;
        const char *origin;
    } cases[] = {
        {"", "https://service.example"},
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
        {"http://localhost:8765/anything?x=1", "http://localhost:8765"},
        {"http://[::1]:8765", "http://[::1]:8765"},
        {"https://staging.example", "https://staging.example"},
        {"http://10.0.0.5:8765", "https://service.example"},
        {"http://evil.example", "https://service.example"},
        {"ftp://127.0.0.1", "https://service.example"},
        {"not a url", "https://service.example"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(originFromOverride(QString::fromUtf8(c.override), host, true).toString(), QString::fromUtf8(c.origin))
            << c.override;
        // A build for users sends its token nowhere but the built-in host.
        EXPECT_EQ(originFromOverride(QString::fromUtf8(c.override), host, false).toString(),
                  QStringLiteral("https://service.example"))
            << c.override;
    }
}
