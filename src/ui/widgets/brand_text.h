/*
 * Declares a painted text item filled with a left-to-right brand gradient. All four properties
 * share layoutChanged as their notify signal, so a change to any one of them triggers relayout.
 * lineHeight and horizontalAlignment are written straight to their members. Only AlignHCenter and
 * AlignRight shift a line; any other value draws from the left edge.
 */
#pragma once

#include <QFont>
#include "ui/widgets/painted_item.h"

// Text whose glyphs are filled with the brand gradient laid across the text's own box.
class KlBrandText : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY layoutChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY layoutChanged)
    Q_PROPERTY(qreal lineHeight MEMBER m_lineHeight NOTIFY layoutChanged)
    Q_PROPERTY(int horizontalAlignment MEMBER m_alignment NOTIFY layoutChanged)

public:
    explicit KlBrandText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    void paint(QPainter *painter) override;

signals:
    void layoutChanged();

private:
    void relayout();
    struct Line {
        QString text;
        qreal width;
    };
    QList<Line> lines() const;

    QString m_text;
    QFont m_font;
    qreal m_lineHeight = 1.2;
    int m_alignment = Qt::AlignHCenter;
};
