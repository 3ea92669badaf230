#pragma once

#include <QWidget>

class ClickableLabel;
class SkinnedWindow;

// A page laid over the reader's contents page, on the book's own paper so that the contents
// beneath do not show through: the calendar's month and its year at a glance. Hidden until
// shown; its commands are clickable texts reached with Tab.
class PaperPage : public QWidget
{
    Q_OBJECT

public:
    explicit PaperPage(SkinnedWindow &window);

protected:
    ClickableLabel *command(const QString &name, const QString &text, const QRect &geometry);
    // Paints the paper; a page paints its own figures over it.
    void paintEvent(QPaintEvent *event) override;

private:
    SkinnedWindow &m_window;
};
