#pragma once

#include "app/observable_bool.h"
#include "nearby/nearby_advertiser.h"
#include "nearby/nearby_scanner.h"
#include "platform/desktop_services.h"
#include "state/activity.h"

#include <QCoroSignal>
#include <QList>
#include <QObject>
#include <QTimer>
#include <stdexcept>

// A tracker whose visibility the test sets; counts holds.
class FakeActivity : public Activity {
public:
    ObservableBool shown{true};
    int holds = 0;
    ObservableBool &visible() override { return shown; }
    void hold() override { ++holds; }
    void release() override { --holds; }
};

// Records the links it is asked to open; `works` decides the answer.
class FakeOpener : public UrlOpener {
public:
    bool works = true;
    QList<QUrl> opened;
    QCoro::Task<bool> open(QUrl url) override
    {
        opened.append(url);
        co_return works;
    }
};

class FakeClipboard : public Clipboard {
public:
    std::optional<QString> content;
    std::optional<QString> text() override { return content; }
    void setText(const QString &text) override { content = text; }
};

// A peripheral that records its commands; capabilities may be held back until released.
class FakeAdvertiser : public QObject, public NearbyAdvertiser {
    Q_OBJECT
public:
    Capabilities caps{true, false};
    bool noAdapter = false;
    bool holdCapabilities = false;
    QStringList journal;
    std::optional<Advertisement> advertising;

    QCoro::Task<Capabilities> capabilities() override
    {
        if (holdCapabilities)
            co_await qCoro(this, &FakeAdvertiser::released);
        if (noAdapter)
            throw std::runtime_error("нет адаптера Bluetooth");
        co_return caps;
    }
    QCoro::Task<> start(Advertisement advertisement) override
    {
        journal.append("start");
        advertising = advertisement;
        co_return;
    }
    QCoro::Task<> stop() override
    {
        journal.append("stop");
        advertising.reset();
        co_return;
    }

signals:
    void released();
};

// A scanner that reports only what a test shows it, and only while started; a device kept
// `inRange` is seen each time scanning starts.
class FakeScanner : public NearbyScanner {
public:
    bool scanning = false;
    int starts = 0;
    std::optional<NearbySighting> inRange;
    void start() override
    {
        scanning = true;
        ++starts;
        if (inRange)
            QTimer::singleShot(0, this, [this] { show(*inRange); });
    }
    void stop() override { scanning = false; }
    void show(const NearbySighting &sighting)
    {
        if (scanning)
            emit seen(sighting);
    }
};
