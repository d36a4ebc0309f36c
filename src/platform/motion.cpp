#include "platform/motion.h"

#include <QJSEngine>

Motion &Motion::instance()
{
    static Motion *motion = new Motion; // lives for the whole run
    return *motion;
}

Motion *Motion::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

Motion::Motion() : m_calm(platformReducesMotion()) {}

void Motion::refresh() { set(platformReducesMotion()); }

void Motion::setCalmForTesting(bool calm) { set(calm); }

void Motion::set(bool calm)
{
    if (calm == m_calm)
        return;
    m_calm = calm;
    emit calmChanged();
}

#ifndef Q_OS_MACOS
bool platformReducesMotion()
{
    return qEnvironmentVariable("KORVALINK_REDUCE_MOTION") == QLatin1String("1");
}
#endif
