#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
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

// Opens a link without waiting for, or caring about, the answer; failures reach the error log.
void openInBackground(UrlOpener &opener, QUrl url);

class SystemUrlOpener : public UrlOpener {
public:
    QCoro::Task<bool> open(QUrl url) override;
};

class SystemClipboard : public Clipboard {
public:
    std::optional<QString> text() override;
    void setText(const QString &text) override;
};
