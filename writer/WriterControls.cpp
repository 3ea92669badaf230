/*
 * Creates frames and buttons as children of the given parent, with a fixed geometry and an object
 * name. A picture button is a plain button with no caption and an icon, named for screen readers
 * by its tool tip.
 */
#include "writer/WriterControls.h"

#include <QFrame>
#include <QPushButton>

namespace WriterControls {

QFrame *frame(QWidget &parent, const QString &name, const QRect &geometry)
{
    auto *frame = new QFrame(&parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    return frame;
}

QPushButton *button(QWidget &parent, const QString &name, const QString &caption,
    const QRect &geometry, const QString &toolTip)
{
    auto *button = new QPushButton(caption, &parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setToolTip(toolTip);
    // With auto-default off, having the focus does not make the button the one that Return
    // presses.
    button->setAutoDefault(false);
    // A click leaves the focus in the body; the keyboard still reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPushButton *pictureButton(QWidget &parent, const QString &name, const QIcon &icon,
    const QString &toolTip, const QRect &geometry)
{
    QPushButton *picture = button(parent, name, QString(), geometry, toolTip);
    picture->setIcon(icon);
    // With no caption, the tool tip is the only text a screen reader could announce.
    picture->setAccessibleName(toolTip);
    return picture;
}

} // namespace WriterControls
