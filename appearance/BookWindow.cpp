#include "appearance/BookWindow.h"

#include "appearance/BuiltInArt.h"
#include "appearance/WindowShaper.h"

#include <QCloseEvent>
#include <QKeyEvent>

BookWindow::BookWindow(QWidget *parent)
    : SkinnedWindow(bookSize, BuiltInArt::bookPicture, WindowShaper::bookCuts(), parent)
{ }

void BookWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || (key == Qt::Key_F4 && event->modifiers() == Qt::AltModifier)) {
        close();
        emit exitRequested();
        return;
    }
    SkinnedWindow::keyPressEvent(event);
}

void BookWindow::closeEvent(QCloseEvent *event)
{
    emptyBody();
    event->accept();
    // Only the user's own close command ends the program; the program closing the window, to
    // switch to the other book window or while it ends, does not.
    if (event->spontaneous())
        emit exitRequested();
}
