#include "appearance/WindowDragger.h"

#include "appearance/WindowSystem.h"

#include <QApplication>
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
    case QEvent::MouseButtonPress: {
        const auto &mouse = *static_cast<QMouseEvent *>(event);
        m_pressed = mouse.button();
        m_pressedAt = mouse.globalPosition().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        const auto &mouse = *static_cast<QMouseEvent *>(event);
        const QPoint pointer = mouse.globalPosition().toPoint();
        if (m_movingByHand) {
            m_window.move(pointer - m_grabOffset);
            return true;
        }
        if (m_pressed == Qt::NoButton)
            return false;
        // A click whose hand shook a little is no drag.
        if ((pointer - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return true;
        return move(mouse);
    }
    case QEvent::MouseButtonRelease:
        if (m_pressed == Qt::NoButton && !m_movingByHand)
            return false;
        m_pressed = Qt::NoButton;
        m_movingByHand = false;
        return true;
    default:
        return false;
    }
}

bool WindowDragger::move(const QMouseEvent &event)
{
    const Qt::MouseButton button = std::exchange(m_pressed, Qt::NoButton);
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
    if (button == Qt::LeftButton && handle && handle->startSystemMove())
        return true;
    m_movingByHand = true;
    m_grabOffset = m_pressedAt - m_window.pos();
    m_window.move(event.globalPosition().toPoint() - m_grabOffset);
    return true;
}
