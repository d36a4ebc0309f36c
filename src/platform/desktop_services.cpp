#include "platform/desktop_services.h"

#include "nearby/nearby_advertiser.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace {
class SystemUrlOpener : public UrlOpener {
public:
    QCoro::Task<bool> open(QUrl url) override { co_return QDesktopServices::openUrl(url); }
};

class SystemClipboard : public Clipboard {
public:
    std::optional<QString> text() override
    {
        const QString text = QGuiApplication::clipboard()->text();
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    }
    void setText(const QString &text) override { QGuiApplication::clipboard()->setText(text); }
};
} // namespace

DesktopServices &desktopServices()
{
    static SystemUrlOpener opener;
    static SystemClipboard clipboard;
    static const std::unique_ptr<NearbyAdvertiser> nearby = makeBluetoothAdvertiser();
    static DesktopServices services{&opener, &clipboard, nearby.get()};
    return services;
}
