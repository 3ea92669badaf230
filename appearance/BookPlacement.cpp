#include "appearance/BookPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The left or top edge that keeps length within the available span: the wanted edge when it
// fits, else the nearest that does; the start of the span when nothing would.
int fitted(int wanted, int length, int spanStart, int spanLength)
{
    return std::max(spanStart, std::min(wanted, spanStart + spanLength - length));
}

} // namespace

void BookPlacement::place(QWidget &book, const QWidget *cover)
{
    QScreen *screen = nullptr;
    QPoint wanted;
    if (m_last) {
        screen = QGuiApplication::screenAt(*m_last + book.rect().center());
        wanted = *m_last;
    }
    if (!screen) {
        screen = cover ? cover->screen() : QGuiApplication::primaryScreen();
        wanted = screen->availableGeometry().center() - book.rect().center();
    }
    const QRect room = screen->availableGeometry();
    book.move(fitted(wanted.x(), book.width(), room.left(), room.width()),
        fitted(wanted.y(), book.height(), room.top(), room.height()));
    book.installEventFilter(this);
}

bool BookPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Only a book on screen has a place of its own: a hidden one has not been put there yet.
    auto *book = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::Move && book && book->isVisible())
        m_last = book->pos();
    return false;
}
