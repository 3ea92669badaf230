#pragma once

#include <QLabel>

// A text the user clicks as a command. A screen reader sees it as a button named by its text
// with a press action, which a plain label would not offer. Every press on it, whatever the
// button, is its own: unlike a plain label, it never passes one on to move the window.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void click();
    // For a text that is sometimes empty, as the reader's spare contents lines: an empty one
    // shows nothing on the page, so neither a screen reader nor Tab finds it, and a screen reader
    // is told when it comes and goes.
    void setCaption(const QString &caption);

signals:
    void clicked();
    void rightButtonReleased(const QPoint &globalPosition);

protected:
    // Given the focus, as a command reached with Tab, it shows a focus frame and is pressed with
    // the space bar or Enter.
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Qt::MouseButton m_pressed = Qt::NoButton;
};
