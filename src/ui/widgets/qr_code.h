#pragma once

#include "ui/widgets/painted_item.h"

// A QR code of `text`, black modules on white, filling the item.
class QrCode : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit QrCode(QQuickItem *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    void paint(QPainter *painter) override;
    // The module matrix (true = dark); empty when the text cannot be encoded.
    static QList<QList<bool>> modules(const QString &text);

signals:
    void textChanged();

private:
    QString m_text;
    QList<QList<bool>> m_modules;
};
