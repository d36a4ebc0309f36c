/*
 * Encodes `text` into a square matrix of dark and light modules once per change of text. `paint`
 * then draws the dark modules as black squares on the item's white fill.
 */
#include "ui/widgets/qr_code.h"

#include <QPainter>
#include <qrencode.h>

QrCode::QrCode(QQuickItem *parent) : PaintedItem(parent)
{
    setFillColor(Qt::white);
}

QList<QList<bool>> QrCode::modules(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol, here at level M in 8-bit mode; the low
    // bit of each data byte marks a dark module.
    QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    QList<QList<bool>> rows;
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        for (int x = 0; x < code->width; ++x)
            row.append(code->data[y * code->width + x] & 1);
        rows.append(row);
    }
    QRcode_free(code);
    return rows;
}

void QrCode::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_modules = modules(text);
    emit textChanged();
    update();
}

void QrCode::paint(QPainter *painter)
{
    if (m_modules.isEmpty())
        return;
    // A 200 by 150 item with 25 modules gives 6-pixel cells, so the code is a 150-pixel square at
    // the top left.
    const qreal cell = std::min(width(), height()) / m_modules.size();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    for (int y = 0; y < m_modules.size(); ++y)
        for (int x = 0; x < m_modules[y].size(); ++x)
            if (m_modules[y][x])
                painter->drawRect(QRectF(x * cell, y * cell, cell + 0.5, cell + 0.5)); // +0.5: no seams
}
