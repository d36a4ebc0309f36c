/*
 * Builds the house easing as one Bézier segment ending at (1, 1).
 */
#pragma once

#include <QEasingCurve>

// The house easing: cubic Bézier (0.22, 1.0, 0.36, 1.0).
inline QEasingCurve houseCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.22, 1.0), QPointF(0.36, 1.0), QPointF(1.0, 1.0));
    return curve;
}
