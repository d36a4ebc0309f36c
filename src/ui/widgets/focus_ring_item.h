#pragma once

#include <QQuickItem>

// An item that shows the keyboard's focus ring only when the keyboard brought the focus (Tab,
// Shift+Tab or a shortcut), never after a click or when the program moved it.
class KlFocusRingItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool visualFocus READ hasVisualFocus NOTIFY visualFocusChanged)

public:
    explicit KlFocusRingItem(QQuickItem *parent = nullptr);
    bool hasVisualFocus() const { return m_visualFocus; }

signals:
    void visualFocusChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setVisualFocus(bool visualFocus);
    bool m_visualFocus = false;
};
