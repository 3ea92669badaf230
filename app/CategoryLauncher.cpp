/*
 * Opens the category manager and, after each of its saves, makes an open reader and writer reload
 * their categories.
 */
#include "app/CategoryLauncher.h"

#include "app/AppContext.h"
#include "categories/CategoryManagerDialog.h"
#include "reader/ReaderWindow.h"
#include "writer/WriterWindow.h"

namespace CategoryLauncher {

CategoryManagerDialog *showCategoryManager(AppContext &context, QWidget &owner)
{
    const auto refresh = [&context] { refreshCategories(context); };
    CategoryManagerDialog *dialog
        = CategoryManagerDialog::showFor({ context.store(), context.prompter(), refresh }, owner);
    // Only a dialog that opened is recorded in the program's windows.
    if (dialog)
        context.windows().categoryManager = dialog;
    return dialog;
}

void refreshCategories(AppContext &context)
{
    const ProgramWindows &windows = context.windows();
    // qobject_cast of a null pointer gives null, so a reader or writer that is not open is
    // skipped.
    if (auto *reader = qobject_cast<ReaderWindow *>(windows.reader.data()))
        reader->loadCategoryLabels();
    if (auto *writer = qobject_cast<WriterWindow *>(windows.writer.data()))
        writer->cofl();
}

} // namespace CategoryLauncher
