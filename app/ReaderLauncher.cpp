/*
 * Builds each reader from the context's services, wires its requests back to the context and swaps
 * it into the windows record. Changing the order stores it first, and builds a reader only once
 * that succeeds.
 */
#include "app/ReaderLauncher.h"

#include "app/AppContext.h"
#include "app/CategoryLauncher.h"
#include "app/MenuHost.h"
#include "platform/Prompter.h"
#include "reader/ReaderWindow.h"

namespace ReaderLauncher {

ReaderWindow &showReader(AppContext &context)
{
    auto *reader = new ReaderWindow({ context.paths(), context.settings(), context.store(),
        context.prompter(), context.sound(), context.clock(), context.sortOrder() });
    // Each connection uses the reader as its context, so it is dropped when that reader is
    // deleted.
    QObject::connect(
        reader, &ReaderWindow::exitRequested, reader, [&context] { context.exitProgram(); });
    QObject::connect(reader, &ReaderWindow::categoryManagerRequested, reader,
        [&context, reader] { CategoryLauncher::showCategoryManager(context, *reader); });
    // A menu host is attached only when one exists and is a MenuHost.
    if (auto *host = qobject_cast<MenuHost *>(context.windows().menuHost.data()))
        host->attach(*reader);
    // The new reader is on screen before the old one closes, so that the program never runs out
    // of windows and ends.
    context.bookPlacement().place(*reader, context.windows().cover);
    reader->show();
    // The record is repointed before the old reader closes, so while it closes the record already
    // names the new one.
    const QPointer<QWidget> previous = context.windows().reader;
    context.windows().reader = reader;
    if (previous)
        previous->close();
    return *reader;
}

void changeSortOrder(AppContext &context, SortOrder order)
{
    if (auto *reader = qobject_cast<ReaderWindow *>(context.windows().reader.data()))
        reader->clearPageBody();
    // When the write fails, the user is told, and the stored order, the context and the reader all
    // stay as they were.
    if (const StoreStatus written = context.store().writeSortOrder(order); !written) {
        context.prompter().message(written.error().text());
        return;
    }
    // The context takes the order first, because showReader hands context.sortOrder() to the new
    // reader.
    context.setSortOrder(order);
    showReader(context);
}

} // namespace ReaderLauncher
