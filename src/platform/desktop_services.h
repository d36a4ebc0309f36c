#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Opens links in the default browser or app. False when the platform could not open it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

// The system clipboard's plain text; nothing when it holds no text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::optional<QString> text() = 0;
    virtual void setText(const QString &text) = 0;
};

// Opens a link without keeping the caller waiting; `notOpened` runs when nothing could open
// it (the opener said so, or failed).
void openInBackground(UrlOpener &opener, QUrl url, std::function<void()> notOpened = {});

// What a screen says when a page could not be opened and its address went to the clipboard.
inline const QString pageNotOpenedText = QStringLiteral("Не удалось открыть страницу — ссылка скопирована");

// Opens a web page for a screen; when nothing could open it, its address goes to the
// clipboard and `tell` hears pageNotOpenedText for the screen's toast.
void openPageOrCopy(UrlOpener &opener, Clipboard &clipboard, QUrl url, std::function<void(QString)> tell);

// The same for a screen that says it with its toastRequested signal, while the screen exists.
template <typename Screen>
void openPageOrCopy(UrlOpener &opener, Clipboard &clipboard, QUrl url, Screen *screen)
{
    openPageOrCopy(opener, clipboard, std::move(url), [screen = QPointer<Screen>(screen)](QString text) {
        if (screen)
            emit screen->toastRequested(text);
    });
}

class SystemUrlOpener : public UrlOpener {
public:
    QCoro::Task<bool> open(QUrl url) override;
};

class SystemClipboard : public Clipboard {
public:
    std::optional<QString> text() override;
    void setText(const QString &text) override;
};
