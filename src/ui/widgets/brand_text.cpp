/*
 * Lays out the text with word wrap at the item's width and paints each line with a horizontal
 * gradient that spans the item's width. Changing the text, font, line height or alignment emits
 * layoutChanged; that signal, like a width change, runs relayout. relayout sets the implicit size
 * from the widest line and the line count, then schedules a repaint. paint lays the lines out
 * again instead of keeping the earlier result.
 */
#include "ui/widgets/brand_text.h"

#include "app/palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

KlBrandText::KlBrandText(QQuickItem *parent) : PaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &KlBrandText::layoutChanged, this, &KlBrandText::relayout);
    connect(this, &QQuickItem::widthChanged, this, &KlBrandText::relayout);
}

void KlBrandText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit layoutChanged();
}

void KlBrandText::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    emit layoutChanged();
}

QList<KlBrandText::Line> KlBrandText::lines() const
{
    QList<Line> result;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // Before the item has a width, each line is allowed a million pixels so word wrap does not
    // split it, and the implicit width becomes the text's natural width.
    const qreal available = width() > 0 ? width() : 1e6;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(available);
        // trimmed drops the spaces a wrap leaves at the edges of a line; the stored width is the
        // layout's natural width for the line, which alignment and the implicit width use.
        result.append({m_text.mid(line.textStart(), line.textLength()).trimmed(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return result;
}

void KlBrandText::relayout()
{
    const QList<Line> all = lines();
    const qreal lineHeight = QFontMetricsF(m_font).height() * m_lineHeight;
    qreal widest = 0;
    for (const Line &line : all)
        widest = std::max(widest, line.width);
    setImplicitSize(std::ceil(widest), std::ceil(lineHeight * all.size()));
    update();
}

void KlBrandText::paint(QPainter *painter)
{
    const QList<Line> all = lines();
    const QFontMetricsF metrics(m_font);
    const qreal lineHeight = metrics.height() * m_lineHeight;
    QLinearGradient brand(0, 0, width(), 0);
    brand.setColorAt(0, QColor(0xFF7AA2FF));
    brand.setColorAt(0.5, QColor(0xFFB27BFF));
    brand.setColorAt(1, QColor(Palette::pink));
    painter->setFont(m_font);
    painter->setPen(QPen(QBrush(brand), 1));
    // The extra leading from lineHeight is split above and below the line: with a 20 px font
    // height and lineHeight 1.2, the first baseline sits 2 px plus the ascent below the top.
    qreal y = (lineHeight - metrics.height()) / 2 + metrics.ascent();
    for (const Line &line : all) {
        qreal x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - line.width) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width() - line.width;
        painter->drawText(QPointF(x, y), line.text);
        y += lineHeight;
    }
}
