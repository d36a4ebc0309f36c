/*
 * Keeps one Motion for the whole run. Its calm flag starts from the platform's reduce-motion
 * setting and follows it, unless the environment override decides.
 */
#include "platform/motion.h"

#include <QJSEngine>

Motion &Motion::instance()
{
    static Motion *motion = new Motion; // lives for the whole run
    return *motion;
}

Motion *Motion::create(QQmlEngine *, QJSEngine *)
{
    // CppOwnership keeps the QML engine from deleting a singleton it did not create.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

namespace {
bool reducesMotion()
{
    const QString override = qEnvironmentVariable("KORVALINK_REDUCE_MOTION");
    // Any other value, an empty one included, leaves the answer to the platform.
    if (override == QLatin1String("1") || override == QLatin1String("0"))
        return override == QLatin1String("1");
    return platformReducesMotion();
}
} // namespace

Motion::Motion() : m_calm(reducesMotion())
{
    watchPlatformMotion([this] { refresh(); });
}

void Motion::refresh() { set(reducesMotion()); }

void Motion::setCalmForTesting(bool calm) { set(calm); }

void Motion::set(bool calm)
{
    // calmChanged is emitted only when the value really changes.
    if (calm == m_calm)
        return;
    m_calm = calm;
    emit calmChanged();
}
