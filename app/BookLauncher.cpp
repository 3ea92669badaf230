#include "app/BookLauncher.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "app/DataTools.h"
#include "book/BookDialog.h"
#include "book/BookExport.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "settings/SettingsCatalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace BookLauncher {

namespace {

QStringList usedCategories(AppContext &context)
{
    const StoreResult<QStringList> categories = context.store().readCategories();
    if (!categories)
        return {};
    QStringList names = *categories;
    names.removeAll(QString());
    return names;
}

// Where the book goes: a PDF file, or a folder of web pages of a new name.
std::optional<QString> askTarget(Prompter &prompter, BookRequest::Form form)
{
    if (form == BookRequest::Form::Html)
        return prompter.saveFile(u"将日记导出到文件夹"_s, u"网页文件夹|*|"_s);
    return prompter.saveFile(u"将日记导出成书"_s, u"PDF文件(.pdf)|*.pdf|"_s);
}

} // namespace

void showBookDialog(
    AppContext &context, QWidget &owner, const std::optional<EntryList> &currentList)
{
    auto *dialog = new BookDialog(
        { usedCategories(context), context.sortOrder(), currentList, context.clock().now().date() },
        owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, &owner,
        [&context, &owner, dialog] { makeBook(context, owner, dialog->request()); });
    dialog->open();
}

void makeBook(AppContext &context, QWidget &owner, const BookRequest &request)
{
    Prompter &prompter = context.prompter();
    const StoreResult<bool> empty = BookSelection(context.store(), request.scope).isEmpty();
    if (!empty) {
        prompter.message(empty.error().text());
        return;
    }
    if (*empty) {
        prompter.message(u"没有符合所选条件的日记，没有导出。"_s);
        return;
    }
    const std::optional<QString> target = askTarget(prompter, request.form);
    if (!target)
        return;

    const SettingsFile &settings = context.settings();
    BackgroundTask::startCancellable(
        owner, u"正在导出成书，请稍候……"_s,
        [database = context.paths().database(), key = context.databaseKey(), request,
            cover = BookCover::fromSettings(settings, context.paths()),
            leader = SettingsCatalogue::read(
                settings, SettingsCatalogue::Section::contents, SettingsCatalogue::Key::leader),
            target = *target](
            const DiaryMaintenance::Progress &progress, const std::atomic<bool> &cancelled) {
            // A connection of the thread's own: the store's belongs to the interface thread.
            DiaryStore store(database, key);
            const BookSelection selection(store, request.scope);
            return BookExport::writeFiles(
                { store, selection, cover, leader }, request, target, { progress, &cancelled });
        },
        [&prompter](const StoreStatus &outcome) {
            prompter.message(DataTools::outcomeMessage(
                outcome, u"导出成功"_s, u"导出失败"_s, DataTools::ReplacesDiary::No));
        });
}

} // namespace BookLauncher
