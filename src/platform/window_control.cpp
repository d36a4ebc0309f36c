/*
 * Controls one QWindow through a QPointer, so every call does nothing once the window is gone. An
 * event filter turns the window's close into onCloseRequested while closing is prevented.
 */
#include "platform/window_control.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

QuickWindowControl::QuickWindowControl(QWindow *window) : m_window(window)
{
    window->installEventFilter(this);
}

void QuickWindowControl::setPreventClose(bool prevent) { m_preventClose = prevent; }

void QuickWindowControl::show()
{
    if (!m_window)
        return;
    if (m_window->visibility() == QWindow::Minimized)
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
}

void QuickWindowControl::focus()
{
    if (m_window)
        m_window->requestActivate();
}

void QuickWindowControl::hide()
{
    if (m_window)
        m_window->hide();
}

void QuickWindowControl::destroy()
{
    if (m_window)
        m_window->removeEventFilter(this);
    // The filter is removed first, so a close during shutdown is not turned back into a request.
    QCoreApplication::quit();
}

bool QuickWindowControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose) {
        event->ignore();
        if (onCloseRequested)
            onCloseRequested();
        // Returning true after ignoring the event keeps the window open, and the callback decides
        // what happens instead.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
