#pragma once

#include <QImage>
#include "ui/widgets/painted_item.h"
#include <QString>

// A picture file fitted into the item with its aspect kept, its corners rounded to `radius`,
// and decoded at the size it is shown. Unlike Image it reads with the format its name gives,
// so Qt never loads every image-format plug-in to ask which of them can read it (about 5 ms
// of CPU before the first frame).
class KlPicture : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The picture's file, such as ":/assets/logo-mark.png".
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit KlPicture(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    // The decoded picture, in device pixels; null until painted or when the source is unreadable.
    QImage decoded() const { return m_decoded; }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void radiusChanged();

private:
    QString m_source;
    qreal m_radius = 0;
    QImage m_decoded;
};
