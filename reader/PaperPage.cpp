/*
 * A hidden child widget over the contents area. It paints the window's picture shifted by its own
 * position, so its paper lines up with the book around it.
 */
#include "reader/PaperPage.h"

#include "appearance/ClickableLabel.h"
#include "appearance/SkinnedWindow.h"
#include "reader/Marking.h"

#include <QPainter>

PaperPage::PaperPage(SkinnedWindow &window)
    : QWidget(&window)
    , m_window(window)
{
    setGeometry(30, 30, 358, 486);
    hide();
}

ClickableLabel *PaperPage::command(const QString &name, const QString &text, const QRect &geometry)
{
    auto *label = new ClickableLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFocusPolicy(Qt::StrongFocus);
    Marking::setMarked(*label, false);
    return label;
}

void PaperPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawing at -pos() puts the picture's pixel behind this widget's origin at 0,0.
    painter.drawImage(-pos(), m_window.picture());
}
