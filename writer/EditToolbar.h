#pragma once

#include <QObject>
#include <QPoint>

class QWidget;
class RichTextBox;

// The writer's editing buttons (`Frame3`): clipboard, alignment, delete, select all, clear, undo,
// and the buttons that ask for the symbol and numbering menus, a picture and an emoticon.
class EditToolbar : public QObject
{
    Q_OBJECT

public:
    EditToolbar(QWidget &window, RichTextBox &body);

signals:
    void symbolMenuRequested(const QPoint &globalPosition);
    void numberMenuRequested(const QPoint &globalPosition);
    // "图片": a JPG or BMP picture into the body.
    void pictureRequested();
    // "QQ动画": an animated GIF emoticon into the body.
    void emoticonRequested();

private:
    RichTextBox &m_body;
};
