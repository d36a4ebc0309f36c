#include "ui/widgets/painted_item.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>

PaintedItem::PaintedItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void PaintedItem::setTextureScale(qreal scale)
{
    if (qFuzzyCompare(scale, m_textureScale))
        return;
    m_textureScale = scale;
    update();
}

void PaintedItem::setFillColor(const QColor &colour)
{
    m_fill = colour;
    update();
}

void PaintedItem::setOpaquePainting(bool opaque)
{
    m_opaque = opaque;
    update();
}

qreal PaintedItem::pixelsPerUnit() const
{
    return m_textureScale * (window() ? window()->effectiveDevicePixelRatio() : 1.0);
}

QSize PaintedItem::texturePixels() const
{
    if (width() <= 0 || height() <= 0)
        return {};
    return {qMax(1, qCeil(width() * pixelsPerUnit())), qMax(1, qCeil(height() * pixelsPerUnit()))};
}

void PaintedItem::render(QImage &canvas)
{
    QPainter painter(&canvas);
    painter.scale(pixelsPerUnit(), pixelsPerUnit());
    if (antialiasing())
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paint(&painter);
}

// Called by the scene graph whenever the item was updated or changed size: every call paints.
QSGNode *PaintedItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QSize pixels = texturePixels();
    if (pixels.isEmpty()) {
        delete old;
        return nullptr;
    }
    QImage canvas = this->canvas(pixels);
    canvas.fill(m_fill); // an opaque item's too: its last pixels may lie partly past its edge
    render(canvas);

    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true); // the previous picture goes as the next one is set
    }
    node->setTexture(window()->createTextureFromImage(
        canvas, m_opaque ? QQuickWindow::CreateTextureOptions() : QQuickWindow::TextureHasAlphaChannel));
    node->setSourceRect(QRectF(QPointF(0, 0), pixels));
    // Whole pixels at the chosen resolution, so a picture at the display's is not resampled.
    node->setRect(QRectF(0, 0, pixels.width() / pixelsPerUnit(), pixels.height() / pixelsPerUnit()));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    // The texture shares the canvas's pixels; the one it replaced is gone, so the frame that
    // one showed is held here only.
    if (paintsEveryFrame())
        m_spare = std::exchange(m_shown, canvas);
    else
        m_spare = m_shown = QImage();
    return node;
}

QImage PaintedItem::canvas(QSize pixels)
{
    const QImage::Format format = m_opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (m_spare.size() == pixels && m_spare.format() == format && m_spare.isDetached())
        return std::exchange(m_spare, QImage());
    return QImage(pixels, format);
}

void PaintedItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}
