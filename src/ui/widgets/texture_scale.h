#pragma once

#include <QQuickPaintedItem>
#include <QtMath>

// Paints `item` into a texture of `scale` times its size, which the scene graph then scales
// smoothly to the item. Soft paintings (glows, the aurora) look the same at half resolution
// for a quarter of the memory and painting; an item shown scaled paints at the size shown.
inline void setTextureScale(QQuickPaintedItem &item, qreal scale)
{
    item.setTextureSize(QSize(qMax(1, qCeil(item.width() * scale)), qMax(1, qCeil(item.height() * scale))));
}
