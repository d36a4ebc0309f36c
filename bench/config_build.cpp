// Time to build the proxy core's configuration from a 1 MB subscription document: many
// country profiles, each with its outbounds and routing rules, the chosen one last.
// Prints the median of the runs in milliseconds, as "config build: <ms> ms for <bytes> bytes".
#include "vpn/xray_config.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Builds a JSON array of identical profiles numbered from 0 until the text holds at least `bytes`
// UTF-16 code units, then closes it with one short profile.
QString subscriptionOf(qsizetype bytes)
{
    QString text = QStringLiteral("[");
    // The size is checked before each profile is added, so the array can run past `bytes` by up to
    // one profile.
    for (int i = 0; text.size() < bytes; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // %1 is the profile number, and %2 is that number padded to twelve digits: 7 becomes
        // 000000000007, so the id's last group keeps a fixed width.
        text += QStringLiteral(
                    R"({"remarks":"🇳🇱 Страна %1","log":{"loglevel":"warning"},)"
                    R"("outbounds":[{"tag":"proxy","protocol":"vless","settings":{"vnext":[{"address":"node%1.korvalink.example","port":443,)"
                    R"("users":[{"id":"5f0c9d3e-1111-4c2b-9a5e-%2","flow":"xtls-rprx-vision","encryption":"none"}]}]},)"
                    R"("streamSettings":{"network":"tcp","security":"reality","realitySettings":{"serverName":"www.example.com",)"
                    R"("publicKey":"Zq3k7mW1xY2vB8nC4dF6gH0jK9lP5rT2uE7iO3aS1dQ","shortId":"a1b2c3d4"}}},)"
                    R"({"tag":"direct","protocol":"freedom"},{"tag":"block","protocol":"blackhole"}],)"
                    R"("routing":{"domainStrategy":"IPIfNonMatch","rules":[{"type":"field","outboundTag":"direct","domain":["geosite:category-ru"]},)"
                    R"({"type":"field","outboundTag":"direct","ip":["geoip:ru","geoip:private"]},)"
                    R"({"type":"field","outboundTag":"block","domain":["geosite:category-ads-all"]}]}})")
                    .arg(i)
                    .arg(i, 12, 10, QLatin1Char('0'));
    }
    // The profile that main asks for comes after every generated one. The leading comma needs at
    // least one profile before it, which any positive `bytes` gives.
    text += QStringLiteral(R"(,{"remarks":"🇩🇪 Германия","outbounds":[{"tag":"proxy","protocol":"vless"}]}])");
    return text;
}
} // namespace

int main(int argc, char **argv)
{
    // A non-numeric or non-positive argument still gives one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const QString subscription = subscriptionOf(1024 * 1024);
    // The UTF-8 size exceeds the code-unit count because the Cyrillic and emoji text takes more
    // than one byte per unit.
    const qsizetype bytes = subscription.toUtf8().size();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString config = buildXrayConfig(subscription, QStringLiteral("/tmp/geo"), QStringLiteral("Германия"), true);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (config.isEmpty())
            return 1;
    }
    // This puts the middle element in place without a full sort. With an even count it is the
    // upper middle: for 50 runs, index 25.
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    std::printf("config build: %.2f ms for %lld bytes\n", ms[ms.size() / 2], static_cast<long long>(bytes));
    return 0;
}
