#include "app/WriterLauncher.h"

#include "app/AppContext.h"
#include "app/CategoryLauncher.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/RecoveryOffer.h"
#include "reader/ReaderWindow.h"
#include "writer/WriterWindow.h"

namespace WriterLauncher {

namespace {

WriterWindow &openWriter(
    AppContext &context, WriterMode mode, const std::optional<WriterFields> &fields)
{
    ProgramWindows &windows = context.windows();
    if (auto *reader = qobject_cast<ReaderWindow *>(windows.reader.data()))
        reader->clearPageBody();
    auto *writer = new WriterWindow({ context.paths(), context.settings(), context.store(),
        context.prompter(), context.clock(), context.recovery(), context.missingImageFormats() });
    QObject::connect(
        writer, &WriterWindow::exitRequested, writer, [&context] { context.exitProgram(); });
    QObject::connect(
        writer, &WriterWindow::entrySaved, writer, [&context] { showReaderForWriter(context); });
    QObject::connect(writer, &WriterWindow::categoryManagerRequested, writer,
        [&context, writer] { CategoryLauncher::showCategoryManager(context, *writer); });
    writer->setMode(mode);
    if (auto *host = qobject_cast<MenuHost *>(context.windows().menuHost.data()))
        host->attach(*writer);
    // On screen before the old windows close, so that the program never runs out of windows.
    writer->show();
    if (fields)
        writer->fill(*fields);
    const QPointer<QWidget> previous = windows.writer;
    windows.writer = writer;
    for (const QPointer<QWidget> &window : { previous, windows.reader }) {
        if (window)
            window->close();
    }
    return *writer;
}

} // namespace

WriterWindow &showWriter(
    AppContext &context, WriterMode mode, const std::optional<WriterFields> &fields)
{
    WriterWindow &writer = openWriter(context, mode, fields);
    if (const std::optional<RecoveryRecord> kept
        = RecoveryOffer::ask(context, RecoveryOffer::When::WriterOpens))
        writer.recover(*kept);
    return writer;
}

WriterWindow &showRecoveredWriter(AppContext &context, const RecoveryRecord &record)
{
    WriterWindow &writer = openWriter(context, WriterMode::New, std::nullopt);
    writer.recover(record);
    return writer;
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
