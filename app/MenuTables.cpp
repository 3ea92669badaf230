/*
 * Builds the row tables of the six menus that the menu host turns into pop-ups. The rows' closures
 * hold the host or the context by reference, and the host owns the menus built from them. Helpers
 * make closures that look up the writer or the reader only when the line is chosen, so a command
 * aimed at a book that is not open does nothing. Submenu rows come before the rows that name them
 * as parent, because the host resolves parents as it builds.
 */
#include "app/MenuTables.h"

#include "app/AboutDialog.h"
#include "app/AppContext.h"
#include "app/BookLauncher.h"
#include "app/CategoryLauncher.h"
#include "app/ChangePasswordDialog.h"
#include "app/CompactDialog.h"
#include "app/CoverWindow.h"
#include "app/DataTools.h"
#include "app/DesignerLauncher.h"
#include "app/DiaryTransfer.h"
#include "app/EntryCommands.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/RecoveryKeyDialog.h"
#include "app/WriterLauncher.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "writer/EditCommand.h"
#include "writer/WriterWindow.h"

using namespace Qt::Literals::StringLiterals;

namespace MenuTables {

namespace {

// Short names keep the table rows on few lines.
constexpr MenuRow::Kind Separator = MenuRow::Kind::Separator;
constexpr MenuRow::Kind Submenu = MenuRow::Kind::Submenu;
constexpr MenuRow::Kind Command = MenuRow::Kind::Command;

// Shared by 记事 in both the main menu and the entry menu.
std::function<void()> write(MenuHost &host)
{
    return [&host] { WriterLauncher::showWriter(host.context(), WriterMode::New); };
}

std::function<void()> order(MenuHost &host, SortOrder order)
{
    return [&host, order] {
        ReaderLauncher::changeSortOrder(host.context(), order);
        // The mark follows the order the context holds after the change, not the order that was
        // asked for.
        host.markSortOrder(host.context().sortOrder());
    };
}

std::function<void()> book(MenuHost &host)
{
    return [&host] {
        const ReaderWindow *reader = host.reader();
        // A search in the open reader is handed on, and with no reader the book dialog gets no
        // result.
        BookLauncher::showBookDialog(
            host.context(), host.owner(), reader ? reader->searchResult() : std::nullopt);
    };
}

std::function<void()> edit(MenuHost &host, EditCommand command)
{
    return [&host, command] {
        if (WriterWindow *writer = host.writer())
            runEditCommand(writer->body(), command);
    };
}

// The copy menu works on the reader's page body as its keys would there: the body takes the
// focus first, so that its selection shows as the active one and a following Ctrl+C copies it.
std::function<void()> pageBodyCommand(MenuHost &host, EditCommand command)
{
    return [&host, command] {
        if (ReaderWindow *reader = host.reader())
            runEditCommand(reader->pageBody(), command);
    };
}

// Lines that type their caption where the writer's caret is.
QList<MenuRow> characters(MenuHost &host, const QStringList &names, const QStringList &captions)
{
    QList<MenuRow> rows;
    // Names and captions are paired by position, and the loop runs over names, so there must be at
    // least as many captions as names.
    for (qsizetype index = 0; index < names.size(); ++index) {
        // Each closure keeps its own copy of the character, because the caption lists are
        // temporaries of the caller.
        const QString character = captions[index];
        rows.append({ names[index], character,
            [&host, character] {
                if (WriterWindow *writer = host.writer()) {
                    // The body takes the focus before the character replaces its selection at the
                    // caret.
                    writer->body().setFocus();
                    writer->body().replaceSelection(character);
                }
            },
            MenuRow::Kind::Character });
    }
    return rows;
}

void showCoverDesigner(MenuHost &host)
{
    AppContext &context = host.context();
    auto *cover = qobject_cast<CoverWindow *>(context.windows().cover.data());
    // A cover that is not open loads afresh, with its whole start-up.
    if (!cover)
        cover = new CoverWindow(context);
    // The cover is on screen before its designer opens over it; only then are the books emptied
    // and closed.
    cover->show();
    DesignerLauncher::showCoverDesigner(context, *cover);
    host.clearBooks();
    for (const QPointer<QWidget> &book : { context.windows().writer, context.windows().reader }) {
        // A book that is already gone is skipped by the null check on its QPointer.
        if (book)
            book->close();
    }
}

} // namespace

QList<MenuRow> mainMenu(MenuHost &host)
{
    AppContext &context = host.context();
    // prepareMainMenu shows or hides menu101, menu102, menu103 and menu105 by book, and menu106
    // and menu107 get their check marks from markSortOrder.
    return {
        { u"menu101"_s, u"记事"_s, write(host) },
        { u"menu102"_s, u"阅读"_s, [&context] { WriterLauncher::showReaderForWriter(context); } },
        { u"menu103"_s, u"编辑分类"_s,
            [&host] { CategoryLauncher::showCategoryManager(host.context(), host.owner()); } },
        { u"menu105"_s, u"阅读顺序"_s, {}, Submenu },
        { u"menu106"_s, u"升序"_s, order(host, SortOrder::Ascending), Command, u"menu105"_s },
        { u"menu107"_s, u"降序"_s, order(host, SortOrder::Descending), Command, u"menu105"_s },
        { u"menu109"_s, u"修改密码"_s,
            [&host] { ChangePasswordDialog::showFor(host.context(), host.owner()); } },
        { u"menu110"_s, u"数据工具"_s, {}, Submenu },
        { u"menu111"_s, u"备份数据"_s, [&host] { DataTools::backUp(host.context(), host.owner()); },
            Command, u"menu110"_s },
        { u"menu112"_s, u"还原数据"_s,
            [&host] { DataTools::restore(host.context(), host.owner()); }, Command, u"menu110"_s },
        { u"menu113"_s, u"压缩数据"_s,
            [&host] { CompactDialog::showFor(host.context(), host.owner()); }, Command,
            u"menu110"_s },
        { u"menu1151"_s, u"数据大小"_s, [&context] { DataTools::showSize(context); }, Command,
            u"menu110"_s },
        { u"menu1152"_s, u"恢复密钥…"_s,
            [&host] { RecoveryKeyDialog::askAndShow(host.context(), host.owner()); }, Command,
            u"menu110"_s },
        { u"menu1153"_s, u"自动备份…"_s,
            [&host] { DataTools::showAutomaticBackups(host.context(), host.owner()); }, Command,
            u"menu110"_s },
        { u"menu1154"_s, u"导入日记…"_s,
            [&host] { DiaryTransfer::importDiary(host.context(), host.owner()); }, Command,
            u"menu110"_s },
        { u"menu1155"_s, u"导出全部…"_s,
            [&host] { DiaryTransfer::exportAll(host.context(), host.owner()); }, Command,
            u"menu110"_s },
        { u"menu114"_s, u"导出成书…"_s, book(host), Command, u"menu110"_s },
        { u"menu119"_s, u"皮肤设计"_s, {}, Submenu },
        { u"menu120"_s, u"封面"_s, [&host] { showCoverDesigner(host); }, Command, u"menu119"_s },
        { u"menu108"_s, u"底纹"_s,
            [&context] { DesignerLauncher::showBackgroundDesigner(context); }, Command,
            u"menu119"_s },
        { u"memu130"_s, u"目录"_s, [&context] { DesignerLauncher::showContentsDesigner(context); },
            Command, u"menu119"_s },
        { u"menu117"_s, u"关于"_s,
            [&host] { AboutDialog::showFor(host.context(), host.owner()); } },
        { u"menu118"_s, u"退出"_s, [&host] { host.exitProgram(); } },
    };
}

QList<MenuRow> entryMenu(MenuHost &host)
{
    AppContext &context = host.context();
    // menu207 and menu208 share the order closures of the main menu, and markSortOrder also
    // rewrites their captions.
    return {
        { u"menu205"_s, u"记事"_s, write(host) },
        { u"menu201"_s, u"修改"_s, [&context] { EntryCommands::modifyEntry(context); } },
        { u"menu204"_s, u"插入往事"_s, [&context] { EntryCommands::insertPastEntry(context); } },
        { u"menu202"_s, u"删除"_s, [&context] { EntryCommands::deleteEntry(context); } },
        { u"menu206"_s, u"━━"_s, {}, Separator },
        { u"menu207"_s, u"升序"_s, order(host, SortOrder::Ascending) },
        { u"menu208"_s, u"倒序"_s, order(host, SortOrder::Descending) },
        { u"menu209"_s, u"━━"_s, {}, Separator },
        { u"menu203"_s, u"导出"_s, [&context] { EntryCommands::exportEntry(context); } },
        { u"menu210"_s, u"导出成书…"_s, book(host) },
    };
}

QList<MenuRow> editMenu(MenuHost &host)
{
    // The caption of the save line, menu308, is replaced by the writer's save caption once a
    // writer is attached.
    return {
        { u"menu301"_s, u"撤消    Ctrl+Z"_s, edit(host, EditCommand::Undo) },
        { u"menu302"_s, u"━━━━━━━"_s, {}, Separator },
        { u"menu303"_s, u"剪切    Ctrl+X"_s, edit(host, EditCommand::Cut) },
        { u"menu304"_s, u"复制    Ctrl+C"_s, edit(host, EditCommand::Copy) },
        { u"menu305"_s, u"粘贴    Ctrl+V"_s, edit(host, EditCommand::Paste) },
        { u"menu306"_s, u"删除    Del"_s, edit(host, EditCommand::Delete) },
        { u"menu307"_s, u"━━━━━━━"_s, {}, Separator },
        { u"menu308"_s, u"保存"_s,
            [&host] {
                if (WriterWindow *writer = host.writer())
                    writer->saveEntry();
            } },
    };
}

QList<MenuRow> symbolMenu(MenuHost &host)
{
    // Eleven names and eleven symbols, paired by position.
    return characters(host,
        { u"menu401"_s, u"menu402"_s, u"menu403"_s, u"menu404"_s, u"menu405"_s, u"menu406"_s,
            u"menu407"_s, u"menu408"_s, u"menu409"_s, u"menu410"_s, u"menu411"_s },
        { u"●"_s, u"★"_s, u"▲"_s, u"◆"_s, u"■"_s, u"※"_s, u"→"_s, u"←"_s, u"↑"_s, u"↓"_s, u"√"_s });
}

QList<MenuRow> numberMenu(MenuHost &host)
{
    // Ten names and ten circled numbers, paired by position.
    return characters(host,
        { u"menu501"_s, u"memu502"_s, u"menu503"_s, u"menu504"_s, u"menu505"_s, u"memu506"_s,
            u"menu507"_s, u"menu508"_s, u"menu509"_s, u"menu510"_s },
        { u"①"_s, u"②"_s, u"③"_s, u"④"_s, u"⑤"_s, u"⑥"_s, u"⑦"_s, u"⑧"_s, u"⑨"_s, u"⑩"_s });
}

QList<MenuRow> copyMenu(MenuHost &host)
{
    // Both lines act on the reader's page body.
    return {
        { u"menu602"_s, u"复制    Ctrl+C"_s, pageBodyCommand(host, EditCommand::Copy) },
        { u"menu601"_s, u"全选    Ctrl+A"_s, pageBodyCommand(host, EditCommand::SelectAll) },
    };
}

} // namespace MenuTables
