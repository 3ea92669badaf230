#pragma once

#include <QLabel>

// A text the user clicks as a command. A screen reader sees it as a button named by its text
// with a press action, which a plain label would not offer.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void click();

signals:
    void clicked();
    void rightButtonReleased(const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Qt::MouseButton m_pressed = Qt::NoButton;
};
