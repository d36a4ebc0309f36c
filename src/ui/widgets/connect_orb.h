#pragma once

#include "ui/widgets/frame_clock.h"

#include <QColor>
#include <QImage>
#include "ui/widgets/painted_item.h"
#include <QVariantAnimation>

// The glowing sphere of the home tab: colour, glow, ripples, centre icon and a spinning arc
// tell the connection state; it shakes when a connect fails and sends out a ring when the
// tunnel comes up. Paints a square of 1.5 × size with the orb at its centre.
class OrbPainter : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // 0 off, 1 connecting, 2 on, 3 error (the application state's VpnStatus).
    Q_PROPERTY(int status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool calm READ calm WRITE setCalm NOTIFY calmChanged)
    // The scale it is shown at: painting at that resolution keeps a scaled orb's edges smooth.
    Q_PROPERTY(qreal renderScale READ renderScale WRITE setRenderScale NOTIFY renderScaleChanged)

public:
    enum Icon { Power, Shield, Refresh };

    explicit OrbPainter(QQuickItem *parent = nullptr);

    int status() const { return m_status; }
    void setStatus(int status);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    bool calm() const { return !m_clock.enabled(); }
    void setCalm(bool calm);
    qreal renderScale() const { return m_renderScale; }
    void setRenderScale(qreal scale);

    const FrameClock &clock() const { return m_clock; }
    double shake() const { return m_shake.currentValue().toDouble(); }
    double burst() const { return m_burst.currentValue().toDouble(); }
    bool shaking() const { return m_shake.state() == QAbstractAnimation::Running; }
    bool bursting() const { return m_burst.state() == QAbstractAnimation::Running; }
    QColor tint() const { return m_tint.currentValue().value<QColor>(); }
    static QColor statusColor(int status);
    static Icon iconFor(int status);

    void paint(QPainter *painter) override;
    void render(QImage &canvas) override;

signals:
    void statusChanged();
    void sizeChanged();
    void calmChanged();
    void renderScaleChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool paintsEveryFrame() const override;

private:
    void paintOrb(QPainter *painter, QPointF centre, qreal r, double phase) const;
    void paintStill(QPainter *painter, QPointF centre, qreal r) const;
    void paintBody(QPainter *painter, QPointF centre, qreal r) const;
    void paintIcon(QPainter *painter, QPointF centre, qreal side, Icon icon, qreal opacity, qreal scale) const;

    FrameClock m_clock{20};
    int m_status = 0;
    qreal m_size = 210;
    qreal m_renderScale = 1;
    QVariantAnimation m_shake;
    QVariantAnimation m_burst;
    QVariantAnimation m_tint;
    QVariantAnimation m_iconFade;
    Icon m_icon = Power;
    Icon m_previousIcon = Power;

    // What the cached body was painted for: status, radius, resolution and sub-pixel place.
    struct StillKey {
        int status = -1;
        qreal radius = 0;
        qreal scale = 0;
        QPointF offset;
        bool operator==(const StillKey &) const = default;
    };
    mutable QImage m_still;
    mutable StillKey m_stillKey;
};
