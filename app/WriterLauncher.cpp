#include "app/WriterLauncher.h"

#include "app/AppContext.h"
#include "app/CategoryLauncher.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/RecoveryOffer.h"
#include "reader/ReaderWindow.h"
#include "writer/WriterWindow.h"

#include <functional>

namespace WriterLauncher {

namespace {

// A new writer on screen in place of the books, prepared by fill once its own opening steps
// are done.
WriterWindow &openWriter(AppContext &context, const std::function<void(WriterWindow &)> &fill)
{
    ProgramWindows &windows = context.windows();
    if (auto *reader = qobject_cast<ReaderWindow *>(windows.reader.data()))
        reader->clearPageBody();
    auto *writer = new WriterWindow({ context.paths(), context.settings(), context.store(),
        context.prompter(), context.clock(), context.recovery(), context.missingImageFormats() });
    QObject::connect(writer, &WriterWindow::exitRequested, writer, [&context, writer] {
        context.autoBackup().backUpThen(*writer, [&context] { context.exitProgram(); });
    });
    QObject::connect(writer, &WriterWindow::entrySaved, writer, [&context] {
        context.autoBackup().diaryChanged();
        showReaderForWriter(context);
    });
    QObject::connect(writer, &WriterWindow::categoryManagerRequested, writer,
        [&context, writer] { CategoryLauncher::showCategoryManager(context, *writer); });
    if (auto *host = qobject_cast<MenuHost *>(context.windows().menuHost.data()))
        host->attach(*writer);
    // On screen before the old windows close, so that the program never runs out of windows.
    context.bookPlacement().place(*writer, context.windows().cover);
    writer->show();
    fill(*writer);
    const QPointer<QWidget> previous = windows.writer;
    windows.writer = writer;
    for (const QPointer<QWidget> &window : { previous, windows.reader }) {
        if (window)
            window->close();
    }
    return *writer;
}

} // namespace

WriterWindow &showWriter(AppContext &context, const WriterOpening &opening)
{
    // What an open writer holds is kept first, so that it is what the question offers back.
    if (auto *open = qobject_cast<WriterWindow *>(context.windows().writer.data()))
        open->clearBody();
    // Asked before any writer is filled, so that what the user chose and what was kept never mix.
    if (const std::optional<RecoveryRecord> kept
        = RecoveryOffer::ask(context, RecoveryOffer::When::WriterOpens, &opening))
        return showRecoveredWriter(context, *kept);
    return openWriter(context, [&opening](WriterWindow &writer) {
        writer.setMode(opening.mode, opening.entryKey);
        if (opening.fields)
            writer.fill(*opening.fields);
        if (opening.mode == WriterMode::Past && !opening.fields)
            writer.setDateTime(opening.date, opening.time);
    });
}

WriterWindow &showWriter(AppContext &context, WriterMode mode)
{
    return showWriter(
        context, WriterOpening { mode, QString(), std::nullopt, QString(), QString() });
}

WriterWindow &showRecoveredWriter(AppContext &context, const RecoveryRecord &record)
{
    return openWriter(context, [&record](WriterWindow &writer) { writer.recover(record); });
}

void showReaderForWriter(AppContext &context)
{
    const QPointer<QWidget> writer = context.windows().writer;
    if (auto *open = qobject_cast<WriterWindow *>(writer.data()))
        open->clearBody();
    ReaderLauncher::showReader(context);
    if (writer)
        writer->close();
}

} // namespace WriterLauncher
