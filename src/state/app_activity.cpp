/*
 * Tracks whether the program's window is shown and how long since the user last did anything.
 * Window events and application state changes are turned into a Lifecycle, which sets the visible
 * flag. Input events, resuming and holds call poke, which stamps the time. shouldRest combines the
 * hold count with the idle time. The clock can be replaced for tests.
 */
#include "state/app_activity.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {
qint64 monotonicMicroseconds()
{
    // Started on first use, so times count from then; nanoseconds are divided down to
    // microseconds.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.nsecsElapsed() / 1000;
}

AppActivity::Lifecycle fromApplicationState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: return AppActivity::Lifecycle::Resumed;
    case Qt::ApplicationInactive: return AppActivity::Lifecycle::Inactive;
    case Qt::ApplicationHidden: return AppActivity::Lifecycle::Hidden;
    case Qt::ApplicationSuspended: return AppActivity::Lifecycle::Paused;
    }
    // Any application state the switch does not name counts as Inactive.
    return AppActivity::Lifecycle::Inactive;
}

bool isShown(AppActivity::Lifecycle state)
{
    // Inactive still counts as shown; Hidden, Paused and Detached do not.
    return state == AppActivity::Lifecycle::Resumed || state == AppActivity::Lifecycle::Inactive;
}
} // namespace

AppActivity &AppActivity::instance()
{
    static AppActivity *tracker = new AppActivity; // lives for the whole run
    return *tracker;
}

// The clock must be set before poke in the body reads it. Without a GUI application, visible keeps
// its initial true.
AppActivity::AppActivity() : m_clock(monotonicMicroseconds)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this] { reportWindowState(); });
    poke();
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_visible.set(isShown(fromApplicationState(app->applicationState())));
}

qint64 AppActivity::now() const { return m_clock(); }

void AppActivity::setClockForTesting(std::function<qint64()> nowMicroseconds)
{
    m_clock = nowMicroseconds ? std::move(nowMicroseconds) : monotonicMicroseconds;
    // The last poke is restamped on the new clock, so idle time is measured from the switch rather
    // than across two clocks.
    m_lastPoke = now();
}

qint64 AppActivity::idleMicroseconds() const { return now() - m_lastPoke; }

void AppActivity::poke()
{
    m_lastPoke = now();
    m_active.set(true);
}

void AppActivity::hold()
{
    ++m_holds;
    poke();
}

void AppActivity::release()
{
    // Clamped at zero, so an extra release does not go negative.
    if (m_holds > 0)
        --m_holds;
    // Poking on the last release starts the idle count at the end of the held work, so rest comes
    // 10 s after it.
    if (m_holds == 0)
        poke();
}

bool AppActivity::shouldRest() const
{
    // With no holds, a last poke at 5,000,000 and now at 15,000,000, idle is 10,000,000 and the
    // tracker rests.
    return m_holds == 0 && idleMicroseconds() >= restAfterMicroseconds;
}

void AppActivity::didChangeAppLifecycleState(Lifecycle state)
{
    m_visible.set(isShown(state));
    if (state == Lifecycle::Resumed)
        poke();
}

void AppActivity::watchWindow(QWindow *window)
{
    // Only the previous window's event filter is removed.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    window->installEventFilter(this);
    connect(window, &QWindow::visibilityChanged, this, [this] { reportWindowState(); });
    reportWindowState();
}

void AppActivity::reportWindowState()
{
    // A hidden or minimized window counts as Hidden whatever the application state; with no
    // application it counts as Resumed.
    const bool windowHidden = m_window
        && (!m_window->isVisible() || m_window->visibility() == QWindow::Minimized);
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const Lifecycle state = windowHidden ? Lifecycle::Hidden
        : app ? fromApplicationState(app->applicationState())
              : Lifecycle::Resumed;
    // Report only real changes, so a focus change inside a shown window does not poke.
    if (m_lastState == state)
        return;
    m_lastState = state;
    didChangeAppLifecycleState(state);
}

bool AppActivity::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        poke();
        break;
    default:
        break;
    }
    // The base result is returned, so watched input still reaches its target.
    return QObject::eventFilter(watched, event);
}
