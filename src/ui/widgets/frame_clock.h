#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>

class QQuickItem;
class QQuickWindow;

// A time source for continuous animations: ticks at a low fixed rate and stops completely
// while the window is hidden, the user idle, nobody listens or it is switched off. `value` is
// running time only, so a paused animation resumes where it froze.
class FrameClock : public QObject {
    Q_OBJECT
public:
    static constexpr int perFrameFrom = 30;

    explicit FrameClock(int fps, QObject *parent = nullptr);
    ~FrameClock() override;

    int fps() const { return m_fps; }
    void setFps(int fps);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool ticking() const { return m_ticking; }
    double value() const { return m_value; }
    bool drivenByFrames() const { return m_frameDriven; }
    int listenerCount() const { return int(m_listeners.size()); }
    // The timer period below 30 fps: 1,000,000 / fps microseconds, integer division.
    std::chrono::microseconds periodMicroseconds() const { return std::chrono::microseconds(1'000'000 / m_fps); }

    // One entry per listener object; it goes away with the listener.
    void addListener(QObject *listener, std::function<void()> onTick);
    void removeListener(QObject *listener);
    // Listens for `item`, repainting it at every tick, exactly while it is in a window and visible.
    void listenWhileShown(QQuickItem *item);
    void dispose();

    // The window whose display frames drive clocks of 30 fps and more. Without one a precise
    // 60 Hz timer stands in for the display.
    static void setDisplay(QQuickWindow *window);

signals:
    void ticked();

private:
    void _update();
    void _arm();
    void _disarm();
    void _onFrame();
    void _tick();
    void subscribeToTracker();
    void dropTrackerSubscriptions();

    int m_fps;
    bool m_enabled = true;
    bool m_ticking = false;
    bool m_frameDriven = false;
    double m_value = 0;
    qint64 m_accumulatedNs = 0;
    QElapsedTimer m_running;
    QTimer m_timer;
    QMetaObject::Connection m_frameCallback;
    QList<QMetaObject::Connection> m_trackerSubscriptions;
    std::map<QObject *, std::pair<std::function<void()>, QMetaObject::Connection>> m_listeners;
};

// The one 24 fps clock shared by every animated emoji and the hint arrow.
FrameClock &emojiClock();

// A frame clock for QML views: its own clock at `fps`, or the shared emoji clock when `fps`
// is 0; listened to only while `active`.
class FrameClockItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int fps READ fps WRITE setFps NOTIFY fpsChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    using QObject::QObject;
    ~FrameClockItem() override;
    int fps() const { return m_own ? m_own->fps() : 0; }
    void setFps(int fps);
    bool active() const { return m_active; }
    void setActive(bool active);
    double value() const { return clock().value(); }

signals:
    void fpsChanged();
    void activeChanged();
    void valueChanged();

private:
    FrameClock &clock() const { return m_own ? *m_own : emojiClock(); }
    void listen();
    std::unique_ptr<FrameClock> m_own;
    bool m_active = false;
};
