#include "platform/desktop_services.h"

#include "app/async.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

QCoro::Task<bool> SystemUrlOpener::open(QUrl url) { co_return QDesktopServices::openUrl(url); }

std::optional<QString> SystemClipboard::text()
{
    const QString text = QGuiApplication::clipboard()->text();
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

void SystemClipboard::setText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

void openInBackground(UrlOpener &opener, QUrl url)
{
    detach([](UrlOpener &opener, QUrl url) -> QCoro::Task<> { co_await opener.open(url); }(opener, std::move(url)));
}
