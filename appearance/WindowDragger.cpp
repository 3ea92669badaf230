#include "appearance/WindowDragger.h"

#include "appearance/WindowSystem.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowDragger::WindowDragger(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    window.installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        if (m_movingByHand)
            m_window.move(
                static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_grabOffset);
        return m_movingByHand;
    case QEvent::MouseButtonRelease:
        if (!m_movingByHand)
            return false;
        m_movingByHand = false;
        return true;
    default:
        return false;
    }
}

bool WindowDragger::press(const QMouseEvent &event)
{
    QWindow *handle = m_window.windowHandle();
    // A Wayland compositor ends its move when the last button is up, whichever began it, and
    // ignores a window that places itself: every button asks it, and a refusal leaves the window
    // where it is.
    if (WindowSystem::isWayland()) {
        if (handle)
            handle->startSystemMove();
        return true;
    }
    // The window system's own move ends only when the left button is released, so a move begun
    // with another button would go on after it; those buttons move the window by hand.
    if (event.button() == Qt::LeftButton && handle && handle->startSystemMove())
        return true;
    m_movingByHand = true;
    m_grabOffset = event.globalPosition().toPoint() - m_window.pos();
    return true;
}
