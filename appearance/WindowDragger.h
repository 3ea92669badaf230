#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

// Moves a borderless window by its body: a mouse button pressed where no control takes the press,
// then the mouse moved with the button held; a click alone moves nothing. Controls (buttons,
// boxes, the text bodies, clickable texts) keep their presses; plain labels pass theirs on to the
// window, being print on the page. Whether the window system moves the window or it follows the
// mouse by hand is told beside the code.
class WindowDragger : public QObject
{
    Q_OBJECT

public:
    explicit WindowDragger(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool move(const QMouseEvent &event);

    QWidget &m_window;
    Qt::MouseButton m_pressed = Qt::NoButton;
    bool m_movingByHand = false;
    QPoint m_pressedAt;
    QPoint m_grabOffset;
};
