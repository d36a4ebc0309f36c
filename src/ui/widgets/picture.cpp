/*
 * Draws an image file fitted into the item with its aspect kept, centred and with rounded corners.
 * Each paint reads the file's header for its natural size, decodes the pixels at exactly the shown
 * size and keeps them until the source or that size changes.
 */
#include "ui/widgets/picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtDebug>

KlPicture::KlPicture(QQuickItem *parent) : PaintedItem(parent)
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

void KlPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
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
    // A 400×200 image in a 100×100 item shows at 100×50, centred 25 units down.
    const QSizeF shown = natural.scaled(size(), Qt::KeepAspectRatio);
    const QRectF box(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    // m11 is the painter's scale, so this is the box in device pixels.
    const QSize pixels = (shown * painter->deviceTransform().m11()).toSize();
    if (pixels.isEmpty())
        return;
    if (m_decoded.size() != pixels) {
        reader.setScaledSize(pixels);
        m_decoded = reader.read();
    }
    if (m_decoded.isNull()) {
        qWarning() << "KlPicture: cannot decode" << m_source << reader.errorString();
        return;
    }
    // Filled as a textured rounded rectangle: its corners are antialiased, a clip's would not be.
    QBrush picture(m_decoded);
    // Maps the decoded pixels onto the box despite any rounding in their size.
    picture.setTransform(QTransform::fromTranslate(box.x(), box.y())
                             .scale(box.width() / pixels.width(), box.height() / pixels.height()));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(picture);
    painter->drawRoundedRect(box, m_radius, m_radius);
}
