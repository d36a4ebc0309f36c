#include "ui/widgets/glow.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

KlGlow::KlGlow(QQuickItem *parent) : PaintedItem(parent)
{
    setAntialiasing(true);
    setTextureScale(0.5); // a blur has no detail to lose
    connect(this, &KlGlow::styleChanged, this, [this] { update(); });
}

namespace {
// Share of a Gaussian blur's intensity at `d` standard deviations outside the shape's edge.
double coverage(double d) { return 0.5 * std::erfc(d / std::sqrt(2.0)); }
} // namespace

// The blur is approximated by nested outlines of the shape, each adding just enough alpha
// that the summed coverage follows the Gaussian profile across the edge: close to a real
// blur at a fraction of its cost, and the same on every renderer.
void KlGlow::paint(QPainter *painter)
{
    const qreal w = m_shapeWidth > 0 ? m_shapeWidth : width();
    const qreal h = m_shapeHeight > 0 ? m_shapeHeight : height();
    const QPointF centre(width() / 2, height() / 2 + m_offsetY);
    const qreal sigma = std::max<qreal>(m_blur / 2, 0.5);
    const int layers = 16;
    const qreal innermost = std::max(m_spread - 1.5 * sigma, -std::min(w, h) / 2 + 1);
    const qreal outermost = m_spread + 2.5 * sigma;
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    double covered = 0; // coverage reached by the layers drawn so far (outermost first)
    for (int i = layers; i >= 0; --i) {
        const qreal grow = innermost + (outermost - innermost) * i / layers;
        const double target = m_alpha * coverage((grow - m_spread) / sigma);
        const double layerAlpha = covered >= 1 ? 0 : (target - covered) / (1 - covered);
        covered = target;
        if (layerAlpha <= 0)
            continue;
        QColor c = m_color;
        c.setAlphaF(std::clamp(layerAlpha, 0.0, 1.0));
        painter->setBrush(c);
        const QRectF box(centre.x() - w / 2 - grow, centre.y() - h / 2 - grow, w + 2 * grow, h + 2 * grow);
        if (box.width() <= 0 || box.height() <= 0)
            continue;
        const qreal r = std::clamp(m_radius + grow, 0.0, std::min(box.width(), box.height()) / 2);
        painter->drawRoundedRect(box, r, r);
    }
}
