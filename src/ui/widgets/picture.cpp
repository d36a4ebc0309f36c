#include "ui/widgets/picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtDebug>

KlPicture::KlPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void KlPicture::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_decoded = QImage();
    emit sourceChanged();
    update();
}

void KlPicture::paint(QPainter *painter)
{
    if (m_source.isEmpty())
        return;
    QImageReader reader(m_source, QFileInfo(m_source).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false); // else every plug-in is loaded to look at the data first
    const QSizeF natural = reader.size();
    if (natural.isEmpty()) {
        qWarning() << "KlPicture: cannot read" << m_source << reader.errorString();
        return;
    }
    const QSizeF shown = natural.scaled(size(), Qt::KeepAspectRatio);
    const QRectF box(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    const QSize pixels = (shown * painter->deviceTransform().m11()).toSize();
    if (pixels.isEmpty())
        return;
    if (m_decoded.size() != pixels) {
        reader.setScaledSize(pixels);
        m_decoded = reader.read();
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(box, m_decoded);
}
