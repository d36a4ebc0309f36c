#include "ui/widgets/glow.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

KlGlow::KlGlow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &KlGlow::styleChanged, this, [this] { update(); });
}

// The shadow is layered outlines of the grown shape whose alpha follows a Gaussian-like falloff:
// close to a real blur at a fraction of its cost, and independent of the renderer.
void KlGlow::paint(QPainter *painter)
{
    const qreal w = m_shapeWidth > 0 ? m_shapeWidth : width();
    const qreal h = m_shapeHeight > 0 ? m_shapeHeight : height();
    const QPointF centre(width() / 2, height() / 2 + m_offsetY);
    const qreal sigma = m_blur / 2;
    const int layers = 14;
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    for (int i = layers; i >= 0; --i) {
        const qreal grow = m_spread + sigma * 2 * i / layers;
        const qreal layerAlpha = m_alpha * std::exp(-std::pow(2.0 * i / layers, 2)) / layers * 3.2;
        QColor c = m_color;
        c.setAlphaF(std::clamp(layerAlpha, 0.0, 1.0));
        painter->setBrush(c);
        const QRectF box(centre.x() - w / 2 - grow, centre.y() - h / 2 - grow, w + 2 * grow, h + 2 * grow);
        if (box.width() <= 0 || box.height() <= 0)
            continue;
        const qreal r = std::min({m_radius + grow, box.width() / 2, box.height() / 2});
        painter->drawRoundedRect(box, std::max<qreal>(r, 0), std::max<qreal>(r, 0));
    }
}
