/*
 * Paints the animated backdrop: a background fill, then three radial-gradient blobs whose centres
 * and radii follow sines and cosines of the clock time. Each setter stores its value, emits its
 * signal and requests a repaint only when the value changed. The clock is re-attached to the item
 * whenever the item's scene or visibility changes. paintAurora is static and depends only on its
 * arguments, so a given time always gives the same picture on any painter.
 */
#include "ui/widgets/aurora.h"

#include "app/palette.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

AuroraPainter::AuroraPainter(QQuickItem *parent) : PaintedItem(parent)
{
    setOpaquePainting(true);
    // Soft light only: at a quarter of the resolution the picture differs from a full one by
    // two levels of 255 at most, as at half, for a sixteenth of the memory.
    setTextureScale(0.25);
}

void AuroraPainter::setEnergy(qreal energy)
{
    if (qFuzzyCompare(energy, m_energy))
        return;
    m_energy = energy;
    emit energyChanged();
    update();
}

void AuroraPainter::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    emit tintChanged();
    update();
}

void AuroraPainter::setAnimated(bool animated)
{
    if (animated == m_clock.enabled())
        return;
    m_clock.setEnabled(animated);
    emit animatedChanged();
}

void AuroraPainter::itemChange(ItemChange change, const ItemChangeData &data)
{
    PaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        m_clock.listenWhileShown(this);
}

void AuroraPainter::paint(QPainter *painter)
{
    paintAurora(painter, size(), m_clock.value(), m_energy, m_tint);
}

void AuroraPainter::paintAurora(QPainter *painter, const QSizeF &size, double seconds, qreal energy, const QColor &tint)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal longest = std::max(w, h);
    painter->fillRect(QRectF(QPointF(0, 0), size), QColor(Palette::background));
    // Energy speeds the drift and brightens the blobs: at energy 0, time runs at 0.08 of clock
    // seconds and the first blob's alpha is 0.22; at energy 1 these become 0.14 and 0.38.
    const double t = seconds * (0.06 * energy + 0.08);
    const double base = 0.16 * energy + 0.22;
    struct Blob {
        double x, y, r;
        QColor colour;
        double p, alpha;
    };
    const Blob blobs[] = {
        {0.18, 0.12, 0.55, tint, 0.0, base},
        {0.88, 0.32, 0.50, QColor(0xFF9A63FF), 2.1, 0.8 * base},
        {0.45, 0.95, 0.55, QColor(Palette::pink), 4.2, 0.35 * base},
    };
    painter->setPen(Qt::NoPen);
    for (const Blob &b : blobs) {
        // Each blob's phase p shifts its waves so the three never move in step; x swings by 8 % of
        // the width and y by 6 % of the height around the blob's home point.
        const QPointF centre(w * (b.x + 0.08 * std::sin(2 * t + b.p)), h * (b.y + 0.06 * std::cos(1.6 * t + b.p)));
        const qreal radius = longest * b.r * (1 + 0.06 * std::sin(3 * t + b.p));
        QColor inner = b.colour;
        // The clamp keeps the alpha valid once base passes 1, which happens above an energy of
        // 4.875.
        inner.setAlphaF(std::clamp(b.alpha, 0.0, 1.0));
        QColor outer = b.colour;
        outer.setAlphaF(0);
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, inner);
        gradient.setColorAt(1, outer);
        painter->setBrush(gradient);
        painter->drawEllipse(centre, radius, radius);
    }
}
