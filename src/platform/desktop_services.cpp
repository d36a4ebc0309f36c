#include "platform/desktop_services.h"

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
    static DesktopServices services{&opener, &clipboard};
    return services;
}
