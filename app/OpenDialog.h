#pragma once

#include <QDialog>
#include <QPointer>

// Opens a dialog modal over its owner without blocking the caller. It deletes itself when it
// closes, and the program's slot for it names it while it lives.
template <typename Dialog> Dialog &openDialog(Dialog *dialog, QPointer<QWidget> &slot)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    slot = dialog;
    dialog->open();
    return *dialog;
}
