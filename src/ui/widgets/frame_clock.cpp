/*
 * Keeps a clock whose value advances only while it ticks, driven below perFrameFrom fps by a
 * precise fixed-rate timer, otherwise by the display window's afterAnimating signal, re-armed
 * every frame. _update decides from the listeners, the enabled flag and the app's visible and
 * active state whether to run; listener changes and tracker signals call it. Each tick copies the
 * callbacks before calling them. FrameClockItem gives QML its own clock or the shared emoji clock,
 * moving its listener when fps changes.
 */
#include "ui/widgets/frame_clock.h"

#include "state/app_activity.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {
QPointer<QQuickWindow> &display()
{
    static QPointer<QQuickWindow> window;
    return window;
}
constexpr int standInFrameMs = 16;
} // namespace

FrameClock &emojiClock()
{
    static FrameClock *clock = new FrameClock(24); // lives for the whole run
    return *clock;
}

void FrameClock::setDisplay(QQuickWindow *window) { display() = window; }

FrameClock::FrameClock(int fps, QObject *parent) : QObject(parent), m_fps(qMax(1, fps))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // One timer serves both modes: standing in for the display it goes through _onFrame, otherwise
    // it ticks directly.
    connect(&m_timer, &QTimer::timeout, this, [this] { m_frameDriven ? _onFrame() : _tick(); });
}

FrameClock::~FrameClock() { dispose(); }

void FrameClock::setFps(int fps)
{
    fps = qMax(1, fps);
    if (fps == m_fps)
        return;
    m_fps = fps;
    // A running clock re-arms so the new rate, and any switch between timer and frames, applies at
    // once.
    if (m_ticking) {
        _disarm();
        _arm();
    }
}

void FrameClock::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    _update();
}

void FrameClock::addListener(QObject *listener, std::function<void()> onTick)
{
    auto existing = m_listeners.find(listener);
    if (existing != m_listeners.end()) {
        existing->second.first = std::move(onTick);
    } else {
        // A destroyed listener removes itself, so the map never keeps its pointer.
        auto gone = connect(listener, &QObject::destroyed, this, [this, listener] { removeListener(listener); });
        m_listeners.emplace(listener, std::make_pair(std::move(onTick), gone));
    }
    subscribeToTracker();
    _update();
}

void FrameClock::removeListener(QObject *listener)
{
    auto it = m_listeners.find(listener);
    if (it == m_listeners.end())
        return;
    disconnect(it->second.second);
    m_listeners.erase(it);
    // Removing one of several listeners cannot change whether the clock runs.
    if (m_listeners.empty())
        _update();
}

void FrameClock::listenWhileShown(QQuickItem *item)
{
    if (item->window() && item->isVisible())
        addListener(item, [item] { item->update(); });
    else
        removeListener(item);
}

void FrameClock::dispose()
{
    _disarm();
    if (m_ticking) {
        m_accumulatedNs += m_running.nsecsElapsed();
        m_ticking = false;
    }
    dropTrackerSubscriptions();
    for (auto &[listener, entry] : m_listeners)
        disconnect(entry.second);
    m_listeners.clear();
}

void FrameClock::subscribeToTracker()
{
    dropTrackerSubscriptions();
    AppActivity &tracker = AppActivity::instance();
    m_trackerSubscriptions = {
        connect(&tracker.visible(), &ObservableBool::changed, this, &FrameClock::_update),
        connect(&tracker.active(), &ObservableBool::changed, this, &FrameClock::_update),
    };
}

void FrameClock::dropTrackerSubscriptions()
{
    for (const auto &subscription : std::as_const(m_trackerSubscriptions))
        disconnect(subscription);
    m_trackerSubscriptions.clear();
}

void FrameClock::_update()
{
    AppActivity &tracker = AppActivity::instance();
    const bool shouldRun = !m_listeners.empty() && m_enabled && tracker.visible().value() && tracker.active().value();
    if (shouldRun == m_ticking) {
        if (m_listeners.empty())
            dropTrackerSubscriptions();
        return;
    }
    m_ticking = shouldRun;
    if (shouldRun) {
        m_running.start();
        _arm();
    } else {
        // Running spans add up: 2 s running, a pause, then 1 s more gives a value of 3 s.
        m_accumulatedNs += m_running.nsecsElapsed();
        _disarm();
        if (m_listeners.empty())
            dropTrackerSubscriptions();
    }
}

void FrameClock::_arm()
{
    m_frameDriven = m_fps >= perFrameFrom;
    if (!m_frameDriven) {
        // At 24 fps the period is 41666 µs, which the cast truncates to 41 ms.
        m_timer.start(std::chrono::duration_cast<std::chrono::milliseconds>(periodMicroseconds()));
        return;
    }
    if (QQuickWindow *window = display()) {
        // Asks for exactly one callback and requests a repaint so the window produces that frame.
        m_frameCallback = connect(window, &QQuickWindow::afterAnimating, this, &FrameClock::_onFrame,
                                  Qt::SingleShotConnection);
        window->update();
    } else {
        m_timer.start(standInFrameMs);
    }
}

void FrameClock::_disarm()
{
    m_timer.stop();
    disconnect(m_frameCallback);
    m_frameCallback = {};
}

void FrameClock::_onFrame()
{
    m_frameCallback = {};
    if (!m_ticking)
        return;
    _tick();
    // _tick may have stopped the clock through the tracker, so only a still-running frame-driven
    // clock re-arms.
    if (m_ticking && m_fps >= perFrameFrom && display()) {
        m_frameCallback = connect(display(), &QQuickWindow::afterAnimating, this, &FrameClock::_onFrame,
                                  Qt::SingleShotConnection);
        display()->update();
    }
}

void FrameClock::_tick()
{
    AppActivity &tracker = AppActivity::instance();
    if (tracker.shouldRest()) {
        tracker.active().set(false); // every running clock listens: all stop together
        return;
    }
    m_value = double(m_accumulatedNs + m_running.nsecsElapsed()) / 1e9;
    emit ticked();
    // Copy: a listener may remove itself while being told.
    std::vector<std::function<void()>> callbacks;
    for (const auto &[listener, entry] : m_listeners)
        callbacks.push_back(entry.first);
    for (const auto &callback : callbacks)
        callback();
}

FrameClockItem::~FrameClockItem() { clock().removeListener(this); }

void FrameClockItem::setFps(int fps)
{
    if (fps == this->fps())
        return;
    // Leaves the old clock first, since clock() follows m_own at once; 0 or less selects the
    // shared emoji clock.
    clock().removeListener(this);
    if (fps > 0 && m_own)
        m_own->setFps(fps);
    else if (fps > 0)
        m_own = std::make_unique<FrameClock>(fps);
    else
        m_own.reset();
    listen();
    emit fpsChanged();
}

void FrameClockItem::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    listen();
    emit activeChanged();
}

// Runs after every fps or active change, so the one entry follows the current clock.
void FrameClockItem::listen()
{
    if (m_active)
        clock().addListener(this, [this] { emit valueChanged(); });
    else
        clock().removeListener(this);
}
