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

class NearbyAdvertiser;

// The opener, clipboard and Bluetooth advertiser the screens use: the system's, unless a test
// installs others.
struct DesktopServices {
    UrlOpener *urlOpener;
    Clipboard *clipboard;
    NearbyAdvertiser *nearby;
};
DesktopServices &desktopServices();
