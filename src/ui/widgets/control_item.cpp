#include "ui/widgets/control_item.h"

#include <QKeyEvent>

KlControlItem::KlControlItem(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
}

void KlControlItem::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}

void KlControlItem::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event); // tells a screen reader
    const Qt::FocusReason reason = event->reason();
    setVisualFocus(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
}

void KlControlItem::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    setVisualFocus(false);
}

void KlControlItem::keyPressEvent(QKeyEvent *event)
{
    // Tab from the only stop of the window lands where it was: the keyboard is in use all the
    // same, so the ring shows. The key still goes on to the parents (a list may move between
    // its rows itself); if one moves the focus, leaving takes the ring off again.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && hasActiveFocus() && nextItemInFocusChain(event->key() == Qt::Key_Tab) == this)
        setVisualFocus(true);
    event->ignore();
}

void KlControlItem::setVisualFocus(bool visualFocus)
{
    if (visualFocus == m_visualFocus)
        return;
    m_visualFocus = visualFocus;
    emit visualFocusChanged();
}
