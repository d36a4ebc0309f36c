/*
 * Maps pointer positions and arrow keys to a value between `from` and `to`, snapped to `stepSize`
 * when that is above zero. User input goes through `move`, which fits the value and emits `moved`
 * only when it changed. `setValue` from outside only clamps, and emits no `moved`. Any change of
 * range clamps the current value again. Clamping waits for `componentComplete`, so bindings may
 * arrive in any order.
 */
#include "ui/widgets/slider_area.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

KlSliderArea::KlSliderArea(QQuickItem *parent) : KlControlItem(parent) {}

void KlSliderArea::setFrom(qreal from) { setRangeEnd(m_from, from); }

void KlSliderArea::setTo(qreal to) { setRangeEnd(m_to, to); }

void KlSliderArea::setRangeEnd(qreal &end, qreal value)
{
    if (qFuzzyCompare(value, end))
        return;
    end = value;
    emit rangeChanged();
    // Setting the value again clamps it into the new range; the position changes even when the
    // value stays.
    setValue(m_value); // back in range
    emit positionChanged();
}

void KlSliderArea::setStepSize(qreal stepSize)
{
    if (qFuzzyCompare(stepSize, m_stepSize))
        return;
    m_stepSize = stepSize;
    emit rangeChanged();
}

void KlSliderArea::setValue(qreal value)
{
    // The range may still be arriving while the item is built: kept as given until then.
    if (isComponentComplete())
        value = inRange(value);
    if (qFuzzyCompare(value, m_value))
        return;
    m_value = value;
    emit valueChanged();
    emit positionChanged();
}

qreal KlSliderArea::position() const
{
    // An empty range gives 0 rather than a division by zero; from 10, to 20 and value 15 give 0.5.
    return qFuzzyCompare(m_from, m_to) ? 0 : (m_value - m_from) / (m_to - m_from);
}

void KlSliderArea::increase() { move(m_value + step()); }

void KlSliderArea::decrease() { move(m_value - step()); }

void KlSliderArea::componentComplete()
{
    KlControlItem::componentComplete();
    setValue(m_value);
}

void KlSliderArea::mousePressEvent(QMouseEvent *event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    m_pressPoint = event->position();
    setPressed(true);
    event->accept();
}

void KlSliderArea::mouseMoveEvent(QMouseEvent *event)
{
    // Until the pointer has gone sideways past the drag distance, a list around may still take
    // the press over for scrolling.
    if (!keepMouseGrab()) {
        const qreal sideways = std::abs(event->position().x() - m_pressPoint.x());
        // Once set, the grab stays until release or ungrab, so this test runs only until the drag
        // has begun.
        setKeepMouseGrab(sideways > QGuiApplication::styleHints()->startDragDistance());
    }
    if (keepMouseGrab())
        move(valueAt(event->position().x()));
}

void KlSliderArea::mouseReleaseEvent(QMouseEvent *event)
{
    move(valueAt(event->position().x())); // a click without a drag jumps there
    setKeepMouseGrab(false);
    setPressed(false);
}

void KlSliderArea::mouseUngrabEvent()
{
    setKeepMouseGrab(false);
    setPressed(false);
}

void KlSliderArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left)
        decrease();
    else if (event->key() == Qt::Key_Right)
        increase();
    else
        KlControlItem::keyPressEvent(event);
}

qreal KlSliderArea::fitted(qreal value) const
{
    if (m_stepSize > 0)
        value = m_from + std::round((value - m_from) / m_stepSize) * m_stepSize;
    return inRange(value);
}

qreal KlSliderArea::inRange(qreal value) const
{
    // min and max let a range with `from` above `to` still clamp.
    return std::clamp(value, std::min(m_from, m_to), std::max(m_from, m_to));
}

qreal KlSliderArea::valueAt(qreal x) const
{
    const qreal travel = width() - m_handleWidth;
    // Width 200 and handle 20 leave a travel of 180; x = 100 gives (100 − 10) / 180 = 0.5. With no
    // travel, the value is `from`.
    const qreal position = travel > 0 ? std::clamp((x - m_handleWidth / 2) / travel, 0.0, 1.0) : 0;
    return m_from + position * (m_to - m_from);
}

// Without a step size, keys move the value by 0.1 of its units.
qreal KlSliderArea::step() const { return m_stepSize > 0 ? m_stepSize : 0.1; }

void KlSliderArea::move(qreal value)
{
    const qreal before = m_value;
    setValue(fitted(value));
    if (!qFuzzyCompare(m_value, before))
        emit moved();
}

