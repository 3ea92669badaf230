/*
 * Exports the diary as a book. showBookDialog opens a BookDialog with the categories in use, the
 * reader's order and list, and today's date; accepting it calls makeBook. makeBook checks that the
 * selection holds entries and asks askDestination where the book goes. It then runs the chosen
 * make function as a cancellable background task with a store connection of its own, and tells the
 * outcome through the prompter.
 */
#include "app/BookLauncher.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "app/DataTools.h"
#include "book/BookDialog.h"
#include "book/BookExport.h"
#include "book/HtmlBook.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "settings/SettingsCatalogue.h"

#include <QPrinter>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace BookLauncher {

namespace {

QStringList usedCategories(AppContext &context)
{
    // A list that cannot be read gives no categories rather than an error. The empty category name
    // is dropped.
    const StoreResult<QStringList> categories = context.store().readCategories();
    if (!categories)
        return {};
    QStringList names = *categories;
    names.removeAll(QString());
    return names;
}

// Where the book goes, as the user chose it, what makes it there and what the user is told after.
struct Destination
{
    // make runs on the task's thread, so it captures copies of what it needs.
    std::function<StoreStatus(const BookContent &, const BookProgress &)> make;
    QString success;
    QString failure;
};

std::optional<Destination> askDestination(Prompter &prompter, const BookRequest &request)
{
    const PaperSize paper = request.paper;
    if (request.form == BookRequest::Form::Print) {
        // Shared by the dialog here and the printing on the task's thread.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        BookExport::preparePrinter(*printer, paper);
        // Cancelling the printer choice, or the file choice below, ends the export with nothing
        // made.
        if (!prompter.choosePrinter(*printer))
            return std::nullopt;
        return Destination { [printer, paper](
                                 const BookContent &content, const BookProgress &progress) {
                                return BookExport::print(content, paper, *printer, progress);
                            },
            u"已送到打印机"_s, u"打印失败"_s };
    }
    const bool html = request.form == BookRequest::Form::Html;
    // The Html form asks for a folder, every other form for a PDF file.
    const std::optional<QString> target = html
        ? prompter.saveFile(u"将日记导出到文件夹"_s, u"网页文件夹|*|"_s)
        : prompter.saveFile(u"将日记导出成书"_s, u"PDF文件(.pdf)|*.pdf|"_s);
    if (!target)
        return std::nullopt;
    return Destination { [html, paper, target = *target](
                             const BookContent &content, const BookProgress &progress) {
                            return html ? HtmlBook::write(content, target, progress)
                                        : BookExport::writePdf(content, paper, target, progress);
                        },
        u"导出成功"_s, u"导出失败"_s };
}

} // namespace

void showBookDialog(
    AppContext &context, QWidget &owner, const std::optional<EntryList> &currentList)
{
    auto *dialog = new BookDialog(
        { usedCategories(context), context.sortOrder(), currentList, context.clock().now().date() },
        owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The connection is tied to owner, so it goes when owner does. Acceptance starts the export
    // from the dialog's request.
    QObject::connect(dialog, &QDialog::accepted, &owner,
        [&context, &owner, dialog] { makeBook(context, owner, dialog->request()); });
    dialog->open();
}

void makeBook(AppContext &context, QWidget &owner, const BookRequest &request)
{
    Prompter &prompter = context.prompter();
    const StoreResult<bool> empty = BookSelection(context.store(), request.scope).isEmpty();
    // A read failure is told with its text, and nothing is asked.
    if (!empty) {
        prompter.message(empty.error().text());
        return;
    }
    if (*empty) {
        prompter.message(u"没有符合所选条件的日记，没有导出。"_s);
        return;
    }
    const std::optional<Destination> destination = askDestination(prompter, request);
    if (!destination)
        return;

    const SettingsFile &settings = context.settings();
    BackgroundTask::startCancellable(
        owner, u"正在导出成书，请稍候……"_s,
        [database = context.paths().database(), key = context.databaseKey(), scope = request.scope,
            make = destination->make, cover = BookCover::fromSettings(settings, context.paths()),
            leader = SettingsCatalogue::read(
                settings, SettingsCatalogue::Section::contents, SettingsCatalogue::Key::leader)](
            const DiaryMaintenance::Progress &progress, const std::atomic<bool> &cancelled) {
            // A connection of the thread's own: the store's belongs to the interface thread.
            DiaryStore store(database, key);
            const BookSelection selection(store, scope);
            // The cancelled flag reaches make inside the progress argument, next to the progress
            // callback.
            return make({ store, selection, cover, leader }, { progress, &cancelled });
        },
        [&prompter, success = destination->success, failure = destination->failure](
            const StoreStatus &outcome) {
            // The book never replaces the diary, so outcomeMessage is called with
            // ReplacesDiary::No.
            prompter.message(
                DataTools::outcomeMessage(outcome, success, failure, DataTools::ReplacesDiary::No));
        });
}

} // namespace BookLauncher
