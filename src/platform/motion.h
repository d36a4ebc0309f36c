#pragma once

#include <QObject>
#include <functional>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Whether the platform asks applications to reduce motion (Kl.calm): macOS's accessibility
// setting, the desktop's animation setting elsewhere (GNOME's "enable-animations"), followed
// while the program runs. KORVALINK_REDUCE_MOTION=1 or 0 overrides either.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool calm READ calm NOTIFY calmChanged)

public:
    static Motion &instance();
    static Motion *create(QQmlEngine *, QJSEngine *);

    bool calm() const { return m_calm; }
    // Re-reads the platform setting.
    void refresh();
    void setCalmForTesting(bool calm);

signals:
    void calmChanged();

private:
    Motion();
    void set(bool calm);
    bool m_calm = false;
};

// The platform's own answer, and a way to hear when it changes; implemented per platform.
bool platformReducesMotion();
void watchPlatformMotion(std::function<void()> changed);
