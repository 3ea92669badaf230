#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

class QFrame;
class QPushButton;
class QWidget;

// The writer's controls are placed by hand on its page picture.
namespace WriterControls {

QFrame *frame(QWidget &parent, const QString &name, const QRect &geometry);

// A button with a caption, and a tool tip when it has one.
QPushButton *button(QWidget &parent, const QString &name, const QString &caption,
    const QRect &geometry, const QString &toolTip = QString());
// A button that shows a picture; its tool tip is also its name for a screen reader.
QPushButton *pictureButton(QWidget &parent, const QString &name, const QIcon &icon,
    const QString &toolTip, const QRect &geometry);

} // namespace WriterControls
