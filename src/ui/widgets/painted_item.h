#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>

// An item drawn with QPainter into an image that becomes its texture, painted again whenever
// it is updated or resized. Unlike QQuickPaintedItem it holds its picture once: with Qt 6.4's
// software renderer a QQuickPaintedItem keeps its first, blank picture in a texture no one
// draws and paints into a copy, so every painted item held its picture twice.
class PaintedItem : public QQuickItem {
    Q_OBJECT

public:
    explicit PaintedItem(QQuickItem *parent = nullptr);

    // Paints in item units, with antialiasing when the item has it on.
    virtual void paint(QPainter *painter) = 0;
    // Paints the picture into `canvas`, at the texture's pixels per item unit.
    virtual void render(QImage &canvas);

protected:
    // The picture's resolution against the display's: soft pictures (glows, the aurora) look
    // the same at a fraction of it for a fraction of the memory; a picture shown scaled up
    // stays sharp painted at that scale.
    void setTextureScale(qreal scale);
    // What the picture starts from.
    void setFillColor(const QColor &colour);
    void setOpaquePainting(bool opaque);
    // Whether the picture is painted at the display's rate now: then the pixels of the frame
    // before last are painted over instead of new ones allocated for every frame; otherwise
    // no pixels are held beside the texture's.
    virtual bool paintsEveryFrame() const { return false; }

    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    qreal pixelsPerUnit() const; // the texture scale on the display
    QSize texturePixels() const; // the item's size in those pixels, rounded up
    QImage canvas(QSize pixels);

    qreal m_textureScale = 1;
    QColor m_fill = Qt::transparent;
    bool m_opaque = false;
    QImage m_shown; // shares the texture's pixels, while reusing
    QImage m_spare; // the frame before, free to paint over
};
