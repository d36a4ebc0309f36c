#pragma once

#include "app/palette.h"

#include <QColor>
#include "ui/widgets/painted_item.h"

// A soft drop shadow (the house glow) behind a rounded rectangle or circle the size of this
// item's `shape` box. Drawn in C++ so it also shows with the software renderer.
class KlGlow : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY styleChanged)
    Q_PROPERTY(qreal alpha MEMBER m_alpha NOTIFY styleChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY styleChanged)
    Q_PROPERTY(qreal blur MEMBER m_blur NOTIFY styleChanged)
    Q_PROPERTY(qreal spread MEMBER m_spread NOTIFY styleChanged)
    Q_PROPERTY(qreal offsetY MEMBER m_offsetY NOTIFY styleChanged)
    Q_PROPERTY(qreal shapeWidth MEMBER m_shapeWidth NOTIFY styleChanged)
    Q_PROPERTY(qreal shapeHeight MEMBER m_shapeHeight NOTIFY styleChanged)

public:
    explicit KlGlow(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void styleChanged();

private:
    QColor m_color = QColor(Palette::accent);
    qreal m_alpha = 0.85;
    qreal m_radius = 14;
    qreal m_blur = 50;
    qreal m_spread = -12;
    qreal m_offsetY = 18;
    qreal m_shapeWidth = 0;
    qreal m_shapeHeight = 0;
};
