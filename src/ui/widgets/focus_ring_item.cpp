/*
 * Shows the focus ring only for focus that came by Tab, Shift+Tab or a shortcut: focus-in sets
 * visualFocus from the event's reason, focus-out clears it, and the setter signals only real
 * changes.
 */
#include "ui/widgets/focus_ring_item.h"

KlFocusRingItem::KlFocusRingItem(QQuickItem *parent) : QQuickItem(parent) { setActiveFocusOnTab(true); }

void KlFocusRingItem::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event); // tells a screen reader
    const Qt::FocusReason reason = event->reason();
    setVisualFocus(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
}

void KlFocusRingItem::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    setVisualFocus(false);
}

void KlFocusRingItem::setVisualFocus(bool visualFocus)
{
    if (visualFocus == m_visualFocus)
        return;
    m_visualFocus = visualFocus;
    emit visualFocusChanged();
}
