/*
 * Imports another program's diary and exports the whole diary, each as a background task behind a
 * cancellable wait dialog. Import runs in two passes. The user picks a folder or file,
 * ImportSources recognises it, and a first task reads it into a shared ImportBatch. Then offer
 * previews the batch against the store on the interface thread and, once the user agrees, write
 * stores it in a second task. Each task opens its own DiaryStore from the database path and key,
 * and hands its result back through a shared_ptr that the finishing callback reads after the
 * worker is done.
 */
#include "app/DiaryTransfer.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "app/CategoryLauncher.h"
#include "app/DataTools.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "transfer/DiaryExport.h"
#include "transfer/DiaryImport.h"
#include "transfer/ImportSources.h"
#include "writer/DefaultFont.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace DiaryTransfer {

namespace {

// Returns nothing when the user dismisses either the first choice or the folder or file dialog
// that follows it. Index 0 is the folder item; any other index means the file item.
std::optional<QString> askSource(Prompter &prompter)
{
    const std::optional<int> where
        = prompter.chooseItem(u"导入日记"_s, u"要导入的日记是一个文件夹，还是一个文件："_s,
            { u"文件夹（按日期命名的 Markdown、文本或 RTF 文件……）"_s,
                u"文件（RTF 文件、导出的压缩包……）"_s });
    if (!where)
        return std::nullopt;
    if (*where == 0)
        return prompter.chooseFolder(u"选择要导入的文件夹"_s);
    return prompter.openFile(
        u"选择要导入的文件"_s, u"日记文件|*.rtf;*.md;*.markdown;*.txt;*.zip;*.jex|所有文件|*|"_s);
}

// Names every registered source, joined with "、", so the user learns which kinds of diary can be
// read.
QString unknownSourceMessage(const QString &path)
{
    QStringList known;
    for (const ImportSource &source : ImportSources::all())
        known.append(QString::fromUtf16(source.name));
    return u"“%1”里没有能导入的日记。\n能导入的有：%2。"_s.arg(
        QDir::toNativeSeparators(path), known.join(u"、"_s));
}

// A stored size that is not a positive integer falls back to 9 points. For example, "abc" or an
// empty size gives toInt() == 0, so the font uses 9.
QFont writerFont(const AppContext &context)
{
    const DefaultFont font = DefaultFont::read(context.settings());
    const int size = font.size.toInt();
    return QFont(font.face, size > 0 ? size : 9);
}

void write(AppContext &context, QWidget &owner, std::shared_ptr<DiaryImport> import)
{
    Prompter &prompter = context.prompter();
    // Shared because the worker fills it while the finishing callback reads it on the interface
    // thread after the task ends.
    auto report = std::make_shared<ImportReport>();
    BackgroundTask::startCancellable(
        owner, u"正在导入日记，请稍候……"_s,
        [database = context.paths().database(), key = context.databaseKey(), import, report](
            const DiaryMaintenance::Progress &progress, const std::atomic<bool> &cancelled) {
            // A connection of the thread's own: the store's belongs to the interface thread.
            DiaryStore store(database, key);
            StoreResult<ImportReport> written = import->write(store, progress, cancelled);
            // A failed write returns its error and leaves the report empty, so the callback shows
            // the failure text instead of the report.
            if (!written)
                return StoreStatus(written.error());
            *report = std::move(*written);
            return StoreStatus(Done {});
        },
        [&context, &prompter, report](const StoreStatus &outcome) {
            if (!outcome) {
                prompter.message(DataTools::outcomeMessage(
                    outcome, QString(), u"导入失败"_s, DataTools::ReplacesDiary::Yes));
                return;
            }
            // Only on success are the categories refreshed, the report shown and auto-backup told
            // that the diary changed.
            CategoryLauncher::refreshCategories(context);
            prompter.message(DiaryImport::reportText(*report));
            context.autoBackup().diaryChanged();
        });
}

// What the source holds, and whether the user wants it in the diary.
void offer(AppContext &context, QWidget &owner, std::shared_ptr<DiaryImport> import)
{
    Prompter &prompter = context.prompter();
    // The preview is taken with the interface thread's own store, before any writing starts.
    const StoreResult<ImportPreview> preview = import->preview(context.store());
    if (!preview) {
        prompter.message(preview.error().text());
        return;
    }
    // With nothing to import, the preview text is shown on its own and the user is never asked.
    // For example, entries == 0 ends here.
    if (preview->entries == 0) {
        prompter.message(DiaryImport::previewText(*preview));
        return;
    }
    if (prompter.ask(DiaryImport::previewText(*preview), u"导入"_s, u"取消"_s))
        write(context, owner, std::move(import));
}

} // namespace

void importDiary(AppContext &context, QWidget &owner)
{
    Prompter &prompter = context.prompter();
    const std::optional<QString> path = askSource(prompter);
    if (!path)
        return;
    // Null when no source recognises the path; the user is then told which kinds are known.
    const ImportSource *source = ImportSources::recognise(*path);
    if (!source) {
        prompter.message(unknownSourceMessage(*path));
        return;
    }
    auto batch = std::make_shared<ImportBatch>();
    // Guarded because the owner may be destroyed while the read runs. The callback checks it, so
    // nothing is offered over a window that has gone.
    QPointer<QWidget> window = &owner;
    BackgroundTask::startCancellable(
        owner, u"正在读取%1，请稍候……"_s.arg(QString::fromUtf16(source->name)),
        [read = source->read, path = *path, batch](
            const DiaryMaintenance::Progress &progress, const std::atomic<bool> &cancelled) {
            *batch = read(path, ImportProgress { progress, &cancelled });
            // What was read before 取消 is not offered: nothing is imported.
            if (cancelled)
                return StoreStatus(
                    StoreError { StoreError::Kind::Failed, path, u"读取已取消。"_s });
            return StoreStatus(Done {});
        },
        [&context, window, batch](const StoreStatus &) {
            if (window)
                offer(context, *window,
                    std::make_shared<DiaryImport>(std::move(*batch), writerFont(context)));
        });
}

// The target folder is named with the clock down to the second, so two exports made a second apart
// go to separate folders.
void exportAll(AppContext &context, QWidget &owner)
{
    Prompter &prompter = context.prompter();
    const std::optional<QString> folder = prompter.chooseFolder(u"导出全部日记到"_s);
    if (!folder)
        return;
    const QString target = QDir(*folder).filePath(
        u"Vellumine日记 "_s + context.clock().now().toString(u"yyyy-MM-dd hhmmss"_s));
    // Holds the count of exported entries, written by the worker and read by the message once the
    // task has finished.
    auto exported = std::make_shared<qint64>(0);
    BackgroundTask::startCancellable(
        owner, u"正在导出全部日记，请稍候……"_s,
        [database = context.paths().database(), key = context.databaseKey(), target, exported](
            const DiaryMaintenance::Progress &progress, const std::atomic<bool> &cancelled) {
            DiaryStore store(database, key);
            const StoreResult<qint64> written
                = DiaryExport::write(store, target, progress, cancelled);
            if (!written)
                return StoreStatus(written.error());
            *exported = *written;
            return StoreStatus(Done {});
        },
        [&prompter, target, exported](const StoreStatus &outcome) {
            prompter.message(outcome ? u"导出了 %1 篇日记，在文件夹“%2”里。"_s.arg(*exported).arg(
                                 QDir::toNativeSeparators(target))
                                     : DataTools::outcomeMessage(outcome, QString(), u"导出失败"_s,
                                         DataTools::ReplacesDiary::No));
        });
}

} // namespace DiaryTransfer
