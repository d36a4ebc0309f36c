#pragma once

#include "app/palette.h"

#include "ui/widgets/frame_clock.h"

#include <QColor>
#include "ui/widgets/painted_item.h"

// The animated backdrop: three soft blobs drifting on the background colour, paced by a
// 12 fps clock that rests with the window; energy and tint are animated by the caller.
class AuroraPainter : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal energy READ energy WRITE setEnergy NOTIFY energyChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)

public:
    static constexpr int fps = 12;
    explicit AuroraPainter(QQuickItem *parent = nullptr);

    qreal energy() const { return m_energy; }
    void setEnergy(qreal energy);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    bool animated() const { return m_clock.enabled(); }
    void setAnimated(bool animated);
    const FrameClock &clock() const { return m_clock; }

    void paint(QPainter *painter) override;
    // The picture at clock time `seconds`, for tests and benchmarks.
    static void paintAurora(QPainter *painter, const QSizeF &size, double seconds, qreal energy, const QColor &tint);

signals:
    void energyChanged();
    void tintChanged();
    void animatedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    FrameClock m_clock{fps};
    qreal m_energy = 0;
    QColor m_tint = QColor(Palette::accent);
};
