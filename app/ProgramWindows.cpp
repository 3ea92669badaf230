#include "app/ProgramWindows.h"

QList<QPointer<QWidget>> ProgramWindows::inClosingOrder() const
{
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
