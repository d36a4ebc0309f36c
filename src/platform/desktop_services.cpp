#include "platform/desktop_services.h"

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
