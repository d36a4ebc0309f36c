#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Whether the platform asks applications to reduce motion (Kl.calm). macOS: the accessibility
// setting; elsewhere KORVALINK_REDUCE_MOTION=1.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool calm READ calm NOTIFY calmChanged)

public:
    static Motion &instance();
    static Motion *create(QQmlEngine *, QJSEngine *);

    bool calm() const { return m_calm; }
    // Re-reads the platform setting (the host calls it when the system says it changed).
    void refresh();
    void setCalmForTesting(bool calm);

signals:
    void calmChanged();

private:
    Motion();
    void set(bool calm);
    bool m_calm = false;
};

// The platform's own answer; implemented per platform.
bool platformReducesMotion();
