#pragma once

#include <QQuickItem>

// What the house's own controls share: `pressed` while the pointer or a key holds them, and
// `visualFocus`, the focus ring shown only when the keyboard brought the focus (Tab,
// Shift+Tab or a shortcut), never after a click or when the program moved it.
class KlControlItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the house controls")
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(bool visualFocus READ hasVisualFocus NOTIFY visualFocusChanged)

public:
    explicit KlControlItem(QQuickItem *parent = nullptr);
    bool isPressed() const { return m_pressed; }
    bool hasVisualFocus() const { return m_visualFocus; }

signals:
    void pressedChanged();
    void visualFocusChanged();

protected:
    void setPressed(bool pressed);
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Keys the control does not use; subclasses pass theirs on here.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setVisualFocus(bool visualFocus);
    bool m_pressed = false;
    bool m_visualFocus = false;
};
