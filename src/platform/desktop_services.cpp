/*
 * Implements the link opener and the clipboard on Qt's desktop services and system clipboard. It
 * also holds the helpers that open a link in a detached coroutine and fall back to a callback when
 * it did not open.
 */
#include "platform/desktop_services.h"

#include "app/async.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

QCoro::Task<bool> SystemUrlOpener::open(QUrl url) { co_return QDesktopServices::openUrl(url); }

std::optional<QString> SystemClipboard::text()
{
    const QString text = QGuiApplication::clipboard()->text();
    // Only a null string means no text; an empty but non-null string is still returned as a value.
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

void SystemClipboard::setText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

namespace {
QCoro::Task<> openOrTell(UrlOpener &opener, QUrl url, std::function<void()> notOpened)
{
    bool opened = false;
    try {
        opened = co_await opener.open(url);
    } catch (const std::exception &) {
        // told below, as any link that did not open
    }
    // A false answer and a thrown exception both lead here.
    if (!opened && notOpened)
        notOpened();
}
} // namespace

void openInBackground(UrlOpener &opener, QUrl url, std::function<void()> notOpened)
{
    detach(openOrTell(opener, std::move(url), std::move(notOpened)));
}

void openPageOrCopy(UrlOpener &opener, Clipboard &clipboard, QUrl url, std::function<void(QString)> tell)
{
    // The url and tell are copied into the callback, but the clipboard is held by reference and
    // must outlive the open.
    openInBackground(opener, url, [&clipboard, url, tell = std::move(tell)] {
        clipboard.setText(url.toString());
        if (tell)
            tell(pageNotOpenedText);
    });
}
