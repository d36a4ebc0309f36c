#pragma once

#include "app/observable_bool.h"
#include "state/activity.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QWindow;

// Is the window visible, and has the user done anything lately? Background work asks it so
// that nothing runs at full rate while nobody looks. It starts no timers of its own.
class AppActivity : public QObject, public Activity {
    Q_OBJECT
public:
    enum class Lifecycle { Resumed, Inactive, Hidden, Paused, Detached };
    static constexpr qint64 restAfterMicroseconds = 10'000'000;

    // The program's tracker, fed by its window. The entry hands it to the state; the frame
    // clocks, which the interface creates, reach it here.
    static AppActivity &instance();

    ObservableBool &visible() override { return m_visible; }
    ObservableBool &active() { return m_active; }
    int holds() const { return m_holds; }

    void poke();
    void hold() override;
    void release() override;
    bool shouldRest() const;
    void didChangeAppLifecycleState(Lifecycle state);

    // Feeds the tracker from a real window: its visibility joined with the application state,
    // and every pointer press, hover, scroll and key event (which still reach their target).
    void watchWindow(QWindow *window);

    // For tests: the idle time the rest rule sees.
    qint64 idleMicroseconds() const;
    void setClockForTesting(std::function<qint64()> nowMicroseconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppActivity();
    void reportWindowState();
    qint64 now() const;

    ObservableBool m_visible{true};
    ObservableBool m_active{true};
    std::function<qint64()> m_clock;
    qint64 m_lastPoke = 0;
    int m_holds = 0;
    QPointer<QWindow> m_window;
    std::optional<Lifecycle> m_lastState;
};
