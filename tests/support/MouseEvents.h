#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A mouse event at a screen position straight to a widget, as the window system would deliver
// it; a press holds the button until its release.
inline void sendMouse(
    QWidget &target, QEvent::Type type, Qt::MouseButton button, const QPoint &global)
{
    const QPoint local = target.mapFromGlobal(global);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : button,
        held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}
