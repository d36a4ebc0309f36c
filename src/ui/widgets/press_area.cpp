/*
 * Turns left-button presses and Space holds into the `pressed` state and the `clicked` signal.
 * Either source sets `pressed`, and `release` decides whether a click follows. While Space is
 * held, `m_spaceHeld` gives the keyboard the press, so mouse moves, releases and ungrabs leave it
 * alone. Losing focus ends a Space press, and being disabled or hidden ends any press, all without
 * a click.
 */
#include "ui/widgets/press_area.h"

KlPressArea::KlPressArea(QQuickItem *parent) : KlControlItem(parent) {}

void KlPressArea::setFocusPolicy(Qt::FocusPolicy policy)
{
    if (policy == m_focusPolicy)
        return;
    m_focusPolicy = policy;
    // Only the Tab bit is used here; ClickFocus is read afresh on each press.
    setActiveFocusOnTab(policy & Qt::TabFocus);
    emit focusPolicyChanged();
}

void KlPressArea::mousePressEvent(QMouseEvent *event)
{
    if (m_focusPolicy & Qt::ClickFocus)
        forceActiveFocus(Qt::MouseFocusReason);
    setPressed(true);
    // Accepting the press makes this item the grabber of the moves and the release that follow.
    event->accept();
}

void KlPressArea::mouseMoveEvent(QMouseEvent *event)
{
    setPressed(m_spaceHeld || contains(event->position()));
}

void KlPressArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_spaceHeld)
        release(contains(event->position()));
}

// A flickable took the press over for a drag, or the window lost the pointer.
void KlPressArea::mouseUngrabEvent()
{
    if (!m_spaceHeld)
        release(false);
}

void KlPressArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space) {
        KlControlItem::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) {
        m_spaceHeld = true;
        setPressed(true);
    }
    event->accept();
}

void KlPressArea::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || !m_spaceHeld) {
        // Other keys, and a Space release whose press went elsewhere, pass on to the parents.
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat()) {
        m_spaceHeld = false;
        release(true);
    }
    event->accept();
}

void KlPressArea::focusOutEvent(QFocusEvent *event)
{
    KlControlItem::focusOutEvent(event);
    if (m_spaceHeld) {
        m_spaceHeld = false;
        release(false);
    }
}

void KlPressArea::itemChange(ItemChange change, const ItemChangeData &data)
{
    KlControlItem::itemChange(change, data);
    const bool gone = (change == ItemEnabledHasChanged || change == ItemVisibleHasChanged) && !data.boolValue;
    if (gone) {
        m_spaceHeld = false;
        release(false);
    }
}

void KlPressArea::release(bool click)
{
    const bool wasPressed = isPressed();
    setPressed(false);
    if (click && wasPressed)
        emit clicked(); // last: the handler may take this area away
}
