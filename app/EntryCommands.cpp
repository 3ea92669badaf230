/*
 * Runs the entry menu's commands on the reader's marked entry. findMarkedEntry asks the open
 * reader for the key of its marked line. markedEntry loads that entry from the store, and the
 * modify and past-entry commands pass its fields to the writer. Delete goes through a confirmation
 * dialog whose confirmed signal runs deleteMarked. Export saves the page body as RTF. With no
 * reader open, every command does nothing.
 */
#include "app/EntryCommands.h"

#include "app/AppContext.h"
#include "app/DeleteConfirmationDialog.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "writer/WriterWindow.h"

using namespace Qt::Literals::StringLiterals;

namespace EntryCommands {

namespace {

// Null when no reader window is open or when the window pointer has been cleared.
ReaderWindow *openReader(AppContext &context)
{
    return qobject_cast<ReaderWindow *>(context.windows().reader.data());
}

// The marked entry as stored; nothing, after telling the user why when there is a reason to,
// when no line is marked or the entry cannot be read.
std::optional<EntryRecord> markedEntry(AppContext &context)
{
    const QString key = findMarkedEntry(context);
    if (key.isEmpty())
        return std::nullopt;
    const StoreResult<std::optional<EntryRecord>> found = context.store().findEntry(key);
    if (!found) {
        context.prompter().message(found.error().text());
        return std::nullopt;
    }
    // A key the reader still marks but the store no longer holds is reported to the user, and the
    // empty optional is returned.
    if (!*found)
        context.prompter().message(missingEntryMessage());
    return *found;
}

void deleteMarked(AppContext &context, DeleteConfirmationDialog &dialog)
{
    const QString key = findMarkedEntry(context);
    if (key.isEmpty())
        return;
    if (ReaderWindow *reader = openReader(context))
        reader->clearPageBody();
    if (const StoreResult<bool> deleted = context.store().deleteEntry(key); !deleted)
        context.prompter().message(deleted.error().text());
    else if (*deleted)
        context.autoBackup().diaryChanged();
    // The restarted reader lists what the diary now holds, whether or not the deletion went
    // through.
    ReaderLauncher::showReader(context);
    dialog.close();
}

} // namespace

QString findMarkedEntry(AppContext &context)
{
    const ReaderWindow *reader = openReader(context);
    return reader ? reader->markedEntryKey() : QString();
}

void modifyEntry(AppContext &context)
{
    const std::optional<EntryRecord> entry = markedEntry(context);
    if (!entry)
        return;
    WriterLauncher::showWriter(context,
        { WriterMode::Modify, entry->key,
            WriterFields { entry->weather, entry->title, entry->category, entry->frequent == u"1"_s,
                entry->date, entry->time, entry->body },
            QString(), QString() });
}

void insertPastEntry(AppContext &context)
{
    const std::optional<EntryRecord> entry = markedEntry(context);
    if (!entry)
        return;
    WriterLauncher::showWriter(context,
        { WriterMode::Past, QString(), std::nullopt, entry->date,
            context.clock().now().toString(u"hh:mm:ss"_s) });
}

void deleteEntry(AppContext &context)
{
    ReaderWindow *reader = openReader(context);
    if (!reader)
        return;
    DeleteConfirmationDialog &dialog = DeleteConfirmationDialog::showFor(context, *reader);
    // The dialog is the connection's context, so the handler goes away together with the dialog.
    QObject::connect(&dialog, &DeleteConfirmationDialog::confirmed, &dialog,
        [&context, &dialog] { deleteMarked(context, dialog); });
}

void exportEntry(AppContext &context)
{
    // Guarded because the reader may close while the save dialog is open; it is checked again once
    // the user has chosen a file.
    const QPointer<ReaderWindow> reader = openReader(context);
    if (!reader)
        return;
    const std::optional<QString> target
        = context.prompter().saveFile(u"将文章导出到"_s, u"写字板文件(.RTF)|*.rtf|"_s);
    if (!target || !reader)
        return;
    if (!reader->pageBody().saveRtf(*target))
        context.prompter().message(exportFailedMessage());
}

QString missingEntryMessage()
{
    return u"这篇日记已不在日记本中。"_s;
}

QString exportFailedMessage()
{
    return u"导出失败，目标文件只读或者已损坏，请更换文件名重试。"_s;
}

} // namespace EntryCommands
