#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

// Moves a borderless window when any mouse button is pressed on its body. For the left button the
// window system's own interactive move is asked for first; for the others, and where it refuses
// (no window manager), the window follows the mouse by hand until the button is released.
class WindowDragger : public QObject
{
    Q_OBJECT

public:
    explicit WindowDragger(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(const QMouseEvent &event);

    QWidget &m_window;
    bool m_movingByHand = false;
    QPoint m_grabOffset;
};
