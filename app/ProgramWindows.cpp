/*
 * Keeps the program's windows in one fixed order, which both exitProgram and bringToFront walk.
 */
#include "app/ProgramWindows.h"

#include <QApplication>

QList<QPointer<QWidget>> ProgramWindows::inClosingOrder() const
{
    // The cover closes first and the category manager last; bringToFront falls back to this same
    // order.
    return { cover, writer, reader, login, changePassword, about, compact, menuHost, coverDesigner,
        contentsDesigner, backgroundDesigner, deleteConfirmation, categoryManager };
}

void exitProgram(const ProgramWindows &windows)
{
    // A window deleted by an earlier close (its children go with it) is skipped.
    for (const QPointer<QWidget> &window : windows.inClosingOrder()) {
        if (window)
            window->close();
    }
}

namespace {

void raise(QWidget &window)
{
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

} // namespace

void bringToFront(const ProgramWindows &windows)
{
    // The writer, reader and cover are tried first, and they appear again in the full list; the
    // first visible window ends the search.
    for (const QPointer<QWidget> &window :
        QList { windows.writer, windows.reader, windows.cover } + windows.inClosingOrder()) {
        if (window && window->isVisible()) {
            raise(*window);
            break;
        }
    }
    // Done after the window is raised, so a waiting modal dialog lands above it.
    if (QWidget *dialog = QApplication::activeModalWidget())
        raise(*dialog);
}
