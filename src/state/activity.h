#pragma once

class ObservableBool;

// What the state and its controllers ask of the activity tracker: whether the window is seen,
// and holds that keep the interface awake while something the user started is under way.
class Activity {
public:
    virtual ~Activity() = default;
    virtual ObservableBool &visible() = 0;
    virtual void hold() = 0;
    virtual void release() = 0;
};

// Holds the tracker for as long as it lives, on every path out of the scope.
class ActivityHold {
public:
    explicit ActivityHold(Activity &activity) : m_activity(activity) { m_activity.hold(); }
    ~ActivityHold() { m_activity.release(); }
    ActivityHold(const ActivityHold &) = delete;
    ActivityHold &operator=(const ActivityHold &) = delete;

private:
    Activity &m_activity;
};
