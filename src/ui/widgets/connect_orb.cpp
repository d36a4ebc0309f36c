/*
 * Draws the connection orb and drives its transitions. setStatus sets the clock rate and starts
 * the animations the change calls for: a shake on error, a burst on coming up, a tint cross-fade
 * and, when the icon changes, an icon cross-fade. Each animation tick requests a repaint. Each
 * frame paints the glow, ripples, burst ring, the cached body, the spinner and then the icons, in
 * that order. The body image is rebuilt only when its StillKey changes, and render hands per-frame
 * painting to a pool thread.
 */
#include "ui/widgets/connect_orb.h"

#include "app/palette.h"

#include "ui/widgets/house_curve.h"
#include "ui/widgets/pool_painting.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {
// Any status value other than on and error gets off's colour, icon and body.
constexpr int off = 0, connecting = 1, on = 2, error = 3;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return colour;
}

// A circle's outline a pixel or two wide, drawn with the one-pixel (cosmetic) stroker: the
// general stroker spends most of a frame on three such rings. As many one-pixel circles as the
// outline is device pixels wide, spread across its width and sharing its ink.
void paintThinRing(QPainter *painter, QPointF c, qreal radius, qreal width, QColor colour)
{
    // m11 is taken as the device scale. On a 2× screen a 1.4 px ring is 2.8 device px wide, drawn
    // as 3 circles, each with 2.8/3 of the colour's alpha.
    const qreal scale = painter->deviceTransform().m11();
    const qreal device = width * scale;
    const int lines = std::max(1, qCeil(device));
    colour.setAlphaF(std::min(1.0, colour.alphaF() * device / lines));
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    // For 2.8 device px at scale 2, the spread is 0.9 logical px, and the three circles sit at
    // radius − 0.45, radius and radius + 0.45.
    const qreal spread = std::max<qreal>(0, device - 1) / scale; // from the first line's centre to the last's
    for (int i = 0; i < lines; ++i) {
        const qreal at = radius - spread / 2 + (lines > 1 ? spread * i / (lines - 1) : 0);
        painter->drawEllipse(c, at, at);
    }
}

void setUp(QVariantAnimation &animation, int ms, QEasingCurve curve, QQuickItem *item)
{
    animation.setDuration(ms);
    animation.setEasingCurve(curve);
    // The item is the connection's context, so the connection ends with the item; every tick of
    // the animation repaints it.
    QObject::connect(&animation, &QVariantAnimation::valueChanged, item, [item] { item->update(); });
}
} // namespace

OrbPainter::OrbPainter(QQuickItem *parent) : PaintedItem(parent)
{
    setAntialiasing(true);
    setUp(m_shake, 520, QEasingCurve::Linear, this);
    setUp(m_burst, 900, QEasingCurve::Linear, this);
    setUp(m_tint, 450, houseCurve(), this);
    setUp(m_iconFade, 450, houseCurve(), this);
    m_shake.setStartValue(0.0);
    m_shake.setEndValue(1.0);
    m_burst.setStartValue(0.0);
    m_burst.setEndValue(1.0);
    m_iconFade.setStartValue(0.0);
    m_iconFade.setEndValue(1.0);
    // Parking the one-shot animations at their ends makes the first frame show the resting state:
    // the icon fully shown, no shake offset and no burst ring.
    m_iconFade.setCurrentTime(m_iconFade.duration());
    // Both ends are the off colour, the tint of the initial status 0.
    m_tint.setStartValue(statusColor(off));
    m_tint.setEndValue(statusColor(off));
    m_shake.setCurrentTime(m_shake.duration());
    m_burst.setCurrentTime(m_burst.duration());
}

QColor OrbPainter::statusColor(int status)
{
    if (status == on)
        return QColor(Palette::green);
    if (status == error)
        return QColor(Palette::red);
    return QColor(Palette::accent);
}

OrbPainter::Icon OrbPainter::iconFor(int status)
{
    return status == on ? Shield : status == error ? Refresh : Power;
}

void OrbPainter::setStatus(int status)
{
    // The rate is set before the equality check, so setting the same status again still applies
    // it: 60 fps while connecting, 20 otherwise.
    m_clock.setFps(status == connecting ? 60 : 20);
    if (status == m_status)
        return;
    m_status = status;
    if (status == error) {
        m_shake.stop();
        m_shake.start();
    }
    if (status == on) {
        m_burst.stop();
        m_burst.start();
    }
    m_tint.stop();
    // The fade starts from the colour on screen now, so a status change in the middle of a fade
    // carries on from there without a jump.
    m_tint.setStartValue(tint());
    m_tint.setEndValue(statusColor(status));
    m_tint.start();
    const Icon icon = iconFor(status);
    if (icon != m_icon) {
        // If the icon changes again mid-fade, the icon that was fading in becomes the previous one
        // and the fade restarts; the half-faded older icon disappears at once.
        m_previousIcon = m_icon;
        m_icon = icon;
        m_iconFade.stop();
        m_iconFade.start();
    }
    emit statusChanged();
    update();
}

void OrbPainter::setSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    // A size of 210 gives an implicit 315 × 315 square, with the orb's 105 px radius at its
    // centre.
    setImplicitSize(1.5 * size, 1.5 * size);
    emit sizeChanged();
    update();
}

void OrbPainter::setCalm(bool calm)
{
    if (calm == !m_clock.enabled())
        return;
    m_clock.setEnabled(!calm);
    emit calmChanged();
    update();
}

void OrbPainter::setRenderScale(qreal scale)
{
    if (qFuzzyCompare(scale, m_renderScale))
        return;
    m_renderScale = scale;
    setTextureScale(scale);
    emit renderScaleChanged();
}

void OrbPainter::itemChange(ItemChange change, const ItemChangeData &data)
{
    PaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        m_clock.listenWhileShown(this);
}

// At the display's rate (connecting) each frame is painted on a pool thread, where its many
// antialiased edges are filled without hand-offs (pool_painting.h); a slower orb paints here.
void OrbPainter::render(QImage &canvas)
{
    // Painting stays on this thread when the orb is not at per-frame speed or when
    // runOnFreePoolThread returns false.
    if (!paintsEveryFrame() || !runOnFreePoolThread([&] { PaintedItem::render(canvas); }))
        PaintedItem::render(canvas);
}

bool OrbPainter::paintsEveryFrame() const
{
    // Only an enabled clock at or above FrameClock::perFrameFrom counts, so a calm orb is never
    // sent to the pool.
    return m_clock.enabled() && m_clock.fps() >= FrameClock::perFrameFrom;
}

void OrbPainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const double s = shake();
    // A damped shake: sin(6π·s) gives three full swings over the animation, up to 10 px, shrinking
    // linearly to 0; at s = 0.25 the offset is sin(1.5π)·10·0.75 = −7.5 px.
    const qreal shakeOffset = std::sin(s * M_PI * 6) * 10 * (1 - s);
    const QPointF centre(width() / 2 + shakeOffset, height() / 2);
    // The phase runs from 0 to 1 once every 6 clock seconds, and every periodic motion below is a
    // multiple of it.
    const double phase = std::fmod(m_clock.value() / 6.0, 1.0);
    paintOrb(painter, centre, m_size / 2, phase);

    const double fade = m_iconFade.currentValue().toDouble();
    const qreal side = 0.3 * m_size;
    // The outgoing icon fades out at full size while the incoming one fades in and grows from 0.6
    // to full scale.
    if (fade < 1)
        paintIcon(painter, centre, side, m_previousIcon, 1 - fade, 1);
    paintIcon(painter, centre, side, m_icon, fade, 0.6 + 0.4 * fade);
}

void OrbPainter::paintOrb(QPainter *painter, QPointF c, qreal r, double a) const
{
    const bool isOn = m_status == on;
    const bool isConnecting = m_status == connecting;
    const QColor tintColour = tint();
    const double turn = 2 * M_PI * a;
    painter->setPen(Qt::NoPen);

    // Glow, breathing every 3 s.
    const qreal g = (isOn ? 1.55 : 1.35) * r * (1 + 0.04 * std::sin(2 * turn));
    QRadialGradient glow(c, g);
    glow.setColorAt(0, withAlpha(tintColour, isOn ? 0.45 : 0.30));
    glow.setColorAt(1, withAlpha(tintColour, 0));
    painter->setBrush(glow);
    painter->drawEllipse(c, g, g);

    // Ripples.
    painter->setBrush(Qt::NoBrush);
    const int rings = isConnecting ? 3 : 2;
    for (int i = 0; i < rings; ++i) {
        // The rings are spread evenly in phase by i/rings, and each grows from 1.02 r to 1.44 r as
        // its alpha falls to 0. While connecting, each cycles 3 times per phase, once every 2 s;
        // otherwise 1.2 times.
        const double m = std::fmod(a * (isConnecting ? 3 : 1.2) + double(i) / rings, 1.0);
        paintThinRing(painter, c, (1.02 + 0.42 * m) * r, 1.4, withAlpha(tintColour, (1 - m) * (isConnecting ? 0.55 : 0.28)));
    }

    // Burst ring.
    const double b = burst();
    // The ring is drawn only while the burst runs, since its parked values 0 and 1 both fail the
    // test; it widens to 1.9 r as its pen thins from 6 px to 0 and fades.
    if (b > 0 && b < 1) {
        painter->setPen(QPen(withAlpha(tintColour, (1 - b) * 0.9), 6 * (1 - b)));
        const qreal radius = (1 + 0.9 * b) * r;
        painter->drawEllipse(c, radius, radius);
    }

    paintStill(painter, c, r);

    // Spinner arc while connecting: one turn every 2 s.
    if (isConnecting) {
        // 3·turn gives one revolution every 2 s. drawArc takes sixteenths of a degree, with
        // negative spans clockwise, so the arc covers 126° clockwise from the moving start angle.
        const double startDeg = 3 * turn * 180 / M_PI;
        QConicalGradient sweep(c, -startDeg);
        sweep.setColorAt(0, QColor(Palette::cyan));
        sweep.setColorAt(0.5, tintColour);
        sweep.setColorAt(1, withAlpha(tintColour, 0));
        QPen arc(QBrush(sweep), 4);
        arc.setCapStyle(Qt::RoundCap);
        painter->setPen(arc);
        const qreal ar = r + 10;
        painter->drawArc(QRectF(c.x() - ar, c.y() - ar, 2 * ar, 2 * ar), int(-startDeg * 16), int(-126 * 16));
    }
}

// The body, its highlight and its rim change only with the status and the size: they are
// painted once into an image at the painter's resolution and copied in every frame after.
void OrbPainter::paintStill(QPainter *painter, QPointF c, qreal r) const
{
    const QTransform device = painter->deviceTransform();
    const qreal scale = device.m11();
    const qreal half = r + 2; // the rim's pen and its antialiasing
    // The cache image's top-left corner in device pixels; it is split into a whole pixel for
    // drawImage and a fractional remainder that goes into the key.
    const QPointF corner = device.map(c) - QPointF(half, half) * scale;
    const QPoint pixel(qFloor(corner.x()), qFloor(corner.y()));
    // A device corner of (100.3, 50.7) draws at pixel (100, 50) and paints into the image offset
    // by (0.3, 0.7), so the cached body lands exactly where direct painting would put it.
    const StillKey key{m_status, r, scale, corner - pixel};
    if (key != m_stillKey) { // the first key never matches: its status is none
        // The side covers the body and its rim margin in device pixels, plus one pixel for the
        // fractional offset: r 105 at scale 2 gives ceil(428) + 1 = 429.
        const int side = qCeil(2 * half * scale) + 1;
        m_still = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        m_still.fill(Qt::transparent);
        QPainter still(&m_still);
        still.setRenderHint(QPainter::Antialiasing);
        still.translate(key.offset); // the same sub-pixel place as drawn directly
        still.scale(scale, scale);
        paintBody(&still, QPointF(half, half), r);
        m_stillKey = key;
    }
    painter->save();
    // With the transform reset, the cached pixels are copied one to one and not scaled a second
    // time.
    painter->resetTransform();
    painter->drawImage(pixel, m_still);
    painter->restore();
}

void OrbPainter::paintBody(QPainter *painter, QPointF c, qreal r) const
{
    const bool isOn = m_status == on;
    QLinearGradient body(c - QPointF(r, r), c + QPointF(r, r));
    if (isOn) {
        body.setColorAt(0, QColor(Palette::green));
        body.setColorAt(1, QColor(0xFF2EB8FF));
    } else if (m_status == error) {
        body.setColorAt(0, QColor(0xFFFF7A90));
        body.setColorAt(1, QColor(0xFFE0446A));
    } else {
        body.setColorAt(0, QColor(0xFF26306A));
        body.setColorAt(1, QColor(0xFF141A3D));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(body);
    painter->drawEllipse(c, r, r);

    // Highlight.
    const QPointF h = c + QPointF(-0.28 * r, -0.34 * r);
    QRadialGradient highlight(h, 0.7 * r);
    highlight.setColorAt(0, QColor(255, 255, 255, int(0.16 * 255)));
    highlight.setColorAt(1, QColor(255, 255, 255, 0));
    painter->setBrush(highlight);
    painter->drawEllipse(h, 0.7 * r, 0.7 * r);

    // Rim.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(255, 255, 255, int((isOn ? 0.35 : 0.14) * 255)), 1.2));
    painter->drawEllipse(c, r, r);
}

void OrbPainter::paintIcon(QPainter *painter, QPointF c, qreal side, Icon icon, qreal opacity, qreal scale) const
{
    if (opacity <= 0)
        return;
    painter->save();
    painter->setOpacity(opacity);
    painter->translate(c);
    painter->scale(scale, scale);
    const qreal u = side / 2;
    // The stroke is 9 % of the icon side, with a 2 px minimum: side 63 (size 210) gives 5.67, and
    // the painter's scale enlarges it further.
    QPen pen(Qt::white, std::max<qreal>(2, side * 0.09));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    switch (icon) {
    case Power: {
        const QRectF ring(-0.8 * u, -0.75 * u, 1.6 * u, 1.6 * u);
        // Angles count counter-clockwise from three o'clock; starting at 120° and sweeping 300°
        // clockwise leaves a 60° gap in the ring.
        painter->drawArc(ring, 120 * 16, -300 * 16);
        painter->drawLine(QPointF(0, -0.95 * u), QPointF(0, -0.05 * u));
        break;
    }
    case Shield: {
        QPainterPath shield;
        shield.moveTo(0, -0.95 * u);
        shield.lineTo(0.8 * u, -0.62 * u);
        shield.cubicTo(0.8 * u, 0.1 * u, 0.45 * u, 0.7 * u, 0, 0.95 * u);
        shield.cubicTo(-0.45 * u, 0.7 * u, -0.8 * u, 0.1 * u, -0.8 * u, -0.62 * u);
        shield.closeSubpath();
        painter->drawPath(shield);
        QPainterPath check;
        check.moveTo(-0.35 * u, 0);
        check.lineTo(-0.08 * u, 0.28 * u);
        check.lineTo(0.38 * u, -0.25 * u);
        painter->drawPath(check);
        break;
    }
    case Refresh: {
        // A clockwise arc with a solid head running on into a clear gap, so it reads as
        // "again" and never as a spinner.
        const qreal r = 0.72 * u;
        // A positive span runs counter-clockwise, so from 60° the arc ends at 325°, leaving 95°
        // clear just clockwise of the head at 60°.
        painter->drawArc(QRectF(-r, -r, 2 * r, 2 * r), 60 * 16, 265 * 16);
        const qreal a = M_PI / 3;
        const QPointF end(r * std::cos(a), -r * std::sin(a));
        const QPointF ahead(std::sin(a), std::cos(a)); // clockwise tangent on screen
        const QPointF across(-ahead.y(), ahead.x());
        QPainterPath head;
        head.moveTo(end + ahead * 0.42 * u);
        head.lineTo(end + across * 0.3 * u);
        head.lineTo(end - across * 0.3 * u);
        head.closeSubpath();
        painter->setBrush(Qt::white);
        // The thinner outline on the filled head rounds its corners without making it much larger.
        painter->setPen(QPen(Qt::white, pen.widthF() * 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(head);
        break;
    }
    }
    painter->restore();
}
