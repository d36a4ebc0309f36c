#pragma once

#include "ui/widgets/control_item.h"

#include <QPointF>

// The pointer and keyboard half of a horizontal slider, without the controls library: a drag
// or a click sets the value (snapped to `stepSize`) from where the handle's centre would be,
// the arrow keys step it, and `moved` tells each change the user made. `value` set from
// outside moves the handle without `moved`.
class KlSliderArea : public KlControlItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal from READ from WRITE setFrom NOTIFY rangeChanged)
    Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY rangeChanged)
    Q_PROPERTY(qreal stepSize READ stepSize WRITE setStepSize NOTIFY rangeChanged)
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    // Where the value lies between `from` and `to`, 0 … 1.
    Q_PROPERTY(qreal position READ position NOTIFY positionChanged)
    // The handle's width: its centre travels from half of it to the width less half of it.
    Q_PROPERTY(qreal handleWidth MEMBER m_handleWidth NOTIFY handleWidthChanged)

public:
    explicit KlSliderArea(QQuickItem *parent = nullptr);

    qreal from() const { return m_from; }
    void setFrom(qreal from);
    qreal to() const { return m_to; }
    void setTo(qreal to);
    qreal stepSize() const { return m_stepSize; }
    void setStepSize(qreal stepSize);
    qreal value() const { return m_value; }
    void setValue(qreal value);
    qreal position() const;
    // One step up or down, as the arrow keys and a screen reader's actions do.
    Q_INVOKABLE void increase();
    Q_INVOKABLE void decrease();

signals:
    void rangeChanged();
    void valueChanged();
    void positionChanged();
    void handleWidthChanged();
    void moved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void componentComplete() override;

private:
    void setRangeEnd(qreal &end, qreal value);
    // The value in range and on a step.
    qreal fitted(qreal value) const;
    qreal inRange(qreal value) const;
    qreal valueAt(qreal x) const;
    // Sets the value as the user asked and tells it when it changed.
    void move(qreal value);
    qreal step() const;

    qreal m_from = 0;
    qreal m_to = 1;
    qreal m_stepSize = 0;
    qreal m_value = 0;
    qreal m_handleWidth = 0;
    QPointF m_pressPoint;
};
