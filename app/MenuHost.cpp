#include "app/MenuHost.h"

#include "app/AboutDialog.h"
#include "app/AppContext.h"
#include "app/CategoryLauncher.h"
#include "app/ChangePasswordDialog.h"
#include "app/CompactDialog.h"
#include "app/CoverWindow.h"
#include "app/DataTools.h"
#include "app/DesignerLauncher.h"
#include "app/EntryCommands.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "platform/Prompter.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "writer/WriterWindow.h"

#include <QMenu>

using namespace Qt::Literals::StringLiterals;

MenuHost::MenuHost(AppContext &context)
    : m_context(context)
{
    setObjectName(u"Dialog5"_s);
    setWindowTitle(u"菜单"_s);
    build(u"menu1"_s, MenuTables::mainMenu());
    build(u"menu2"_s, MenuTables::entryMenu());
    build(u"menu3"_s, MenuTables::editMenu());
    build(u"menu4"_s, MenuTables::symbolMenu());
    build(u"menu5"_s, MenuTables::numberMenu());
    build(u"menu6"_s, MenuTables::copyMenu());
    m_context.windows().menuHost = this;
}

void MenuHost::build(const QString &name, const QList<MenuRow> &rows)
{
    auto *top = new QMenu(this);
    top->setObjectName(name);
    m_menus.insert(name, top);
    for (const MenuRow &row : rows) {
        QMenu *parent = row.parent.isEmpty() ? top : m_menus.value(row.parent);
        if (row.kind == MenuRow::Kind::Submenu) {
            QMenu *submenu = parent->addMenu(row.caption);
            submenu->setObjectName(row.name);
            submenu->menuAction()->setObjectName(row.name);
            m_menus.insert(row.name, submenu);
            continue;
        }
        QAction *action = parent->addAction(row.caption);
        action->setObjectName(row.name);
        // Separator lines are ordinary lines, greyed so that they cannot be chosen.
        if (row.kind == MenuRow::Kind::Separator) {
            action->setEnabled(false);
            continue;
        }
        connectCommand(*action, row);
    }
}

void MenuHost::connectCommand(QAction &action, const MenuRow &row)
{
    static const QHash<QString, Handler> commands {
        { u"menu101"_s, &MenuHost::write },
        { u"menu205"_s, &MenuHost::write },
        { u"menu201"_s, &MenuHost::modifyEntry },
        { u"menu202"_s, &MenuHost::deleteEntry },
        { u"menu204"_s, &MenuHost::insertPastEntry },
        { u"menu203"_s, &MenuHost::exportEntry },
        { u"menu102"_s, &MenuHost::read },
        { u"menu103"_s, &MenuHost::editCategories },
        { u"menu106"_s, &MenuHost::ascending },
        { u"menu107"_s, &MenuHost::descending },
        { u"menu207"_s, &MenuHost::ascending },
        { u"menu208"_s, &MenuHost::descending },
        { u"menu109"_s, &MenuHost::changePassword },
        { u"menu111"_s, &MenuHost::backUp },
        { u"menu112"_s, &MenuHost::restore },
        { u"menu113"_s, &MenuHost::compact },
        { u"menu1151"_s, &MenuHost::dataSize },
        { u"menu120"_s, &MenuHost::cover },
        { u"menu108"_s, &MenuHost::backgroundDesigner },
        { u"memu130"_s, &MenuHost::contentsDesigner },
        { u"menu117"_s, &MenuHost::about },
        { u"menu118"_s, &MenuHost::exit },
        { u"menu308"_s, &MenuHost::save },
        { u"menu602"_s, &MenuHost::copy },
        { u"menu601"_s, &MenuHost::selectAll },
    };
    static const QHash<QString, EditCommand> edits { { u"menu301"_s, EditCommand::Undo },
        { u"menu303"_s, EditCommand::Cut }, { u"menu304"_s, EditCommand::Copy },
        { u"menu305"_s, EditCommand::Paste }, { u"menu306"_s, EditCommand::Delete } };
    if (row.kind == MenuRow::Kind::Character) {
        connect(&action, &QAction::triggered, this, [this, row] { type(row.caption); });
        return;
    }
    if (const auto command = edits.constFind(row.name); command != edits.cend()) {
        const EditCommand edit = *command;
        connect(&action, &QAction::triggered, this, [this, edit] { this->edit(edit); });
        return;
    }
    if (const auto handler = commands.constFind(row.name); handler != commands.cend())
        connect(&action, &QAction::triggered, this, *handler);
}

QMenu &MenuHost::menu(const QString &name) const
{
    return *m_menus.value(name);
}

void MenuHost::trigger(const QString &itemName) const
{
    if (auto *action = findChild<QAction *>(itemName))
        action->trigger();
}

void MenuHost::setItemCaption(const QString &itemName, const QString &caption) const
{
    findChild<QAction *>(itemName)->setText(caption);
}

void MenuHost::setItemVisible(const QString &itemName, bool visible) const
{
    findChild<QAction *>(itemName)->setVisible(visible);
}

QMenu *MenuHost::prepareMainMenu(Book book)
{
    const bool inReader = book == Book::Reader;
    setItemVisible(u"menu102"_s, !inReader);
    for (const QString &name : { u"menu101"_s, u"menu103"_s, u"menu105"_s })
        setItemVisible(name, inReader);
    if (inReader)
        markSortOrder(m_context.sortOrder());
    const QPointer<QWidget> &designer = m_context.windows().backgroundDesigner;
    if (designer && designer->isVisible())
        return nullptr;
    return m_menus.value(u"menu1"_s);
}

void MenuHost::markSortOrder(SortOrder order)
{
    const bool ascending = order == SortOrder::Ascending;
    for (const QString &name : { u"menu106"_s, u"menu207"_s })
        setItemCaption(name, ascending ? u"√升序"_s : u"升序"_s);
    for (const QString &name : { u"menu107"_s, u"menu208"_s })
        setItemCaption(name, ascending ? u"降序"_s : u"√降序"_s);
}

void MenuHost::popMainMenu(Book book, const QPoint &globalPosition)
{
    if (QMenu *mainMenu = prepareMainMenu(book))
        mainMenu->popup(globalPosition);
}

void MenuHost::popUp(const QString &name, const QPoint &globalPosition)
{
    menu(name).popup(globalPosition);
}

void MenuHost::attach(ReaderWindow &reader)
{
    connect(&reader, &ReaderWindow::mainMenuRequested, this,
        [this](const QPoint &at) { popMainMenu(Book::Reader, at); });
    connect(&reader, &ReaderWindow::entryMenuRequested, this,
        [this](const QPoint &at) { popUp(u"menu2"_s, at); });
    connect(&reader, &ReaderWindow::copyMenuRequested, this,
        [this](const QPoint &at) { popUp(u"menu6"_s, at); });
}

void MenuHost::attach(WriterWindow &writer)
{
    // The edit menu's save line names the action of the save button of the writer last opened.
    setItemCaption(u"menu308"_s, writer.saveCaption());
    connect(&writer, &WriterWindow::mainMenuRequested, this,
        [this](const QPoint &at) { popMainMenu(Book::Writer, at); });
    connect(&writer, &WriterWindow::editMenuRequested, this,
        [this](const QPoint &at) { popUp(u"menu3"_s, at); });
    connect(&writer, &WriterWindow::symbolMenuRequested, this,
        [this](const QPoint &at) { popUp(u"menu4"_s, at); });
    connect(&writer, &WriterWindow::numberMenuRequested, this,
        [this](const QPoint &at) { popUp(u"menu5"_s, at); });
}

void MenuHost::write()
{
    WriterLauncher::showWriter(m_context, WriterMode::New);
}

void MenuHost::modifyEntry()
{
    EntryCommands::modifyEntry(m_context);
}

void MenuHost::deleteEntry()
{
    EntryCommands::deleteEntry(m_context);
}

void MenuHost::insertPastEntry()
{
    EntryCommands::insertPastEntry(m_context);
}

void MenuHost::exportEntry()
{
    EntryCommands::exportEntry(m_context);
}

void MenuHost::read()
{
    WriterLauncher::showReaderForWriter(m_context);
}

void MenuHost::editCategories()
{
    CategoryLauncher::showCategoryManager(m_context, owner());
}

void MenuHost::ascending()
{
    ReaderLauncher::changeSortOrder(m_context, SortOrder::Ascending);
    markSortOrder(m_context.sortOrder());
}

void MenuHost::descending()
{
    ReaderLauncher::changeSortOrder(m_context, SortOrder::Descending);
    markSortOrder(m_context.sortOrder());
}

void MenuHost::changePassword()
{
    ChangePasswordDialog::showFor(m_context, owner());
}

void MenuHost::backUp()
{
    DataTools::backUp(m_context, owner());
}

void MenuHost::restore()
{
    DataTools::restore(m_context, owner());
}

void MenuHost::compact()
{
    CompactDialog::showFor(m_context, owner());
}

void MenuHost::dataSize()
{
    DataTools::showSize(m_context);
}

void MenuHost::cover()
{
    auto *cover = qobject_cast<CoverWindow *>(m_context.windows().cover.data());
    // A cover that is not open loads afresh, with its whole start-up.
    if (!cover)
        cover = new CoverWindow(m_context);
    cover->show();
    DesignerLauncher::showCoverDesigner(m_context, *cover);
    clearBooks();
    for (const QPointer<QWidget> &book :
        { m_context.windows().writer, m_context.windows().reader }) {
        if (book)
            book->close();
    }
}

void MenuHost::contentsDesigner()
{
    DesignerLauncher::showContentsDesigner(m_context);
}

void MenuHost::backgroundDesigner()
{
    DesignerLauncher::showBackgroundDesigner(m_context);
}

void MenuHost::about()
{
    AboutDialog::showFor(m_context, owner());
}

void MenuHost::exit()
{
    clearBooks();
    m_context.exitProgram();
}

void MenuHost::edit(EditCommand command)
{
    if (WriterWindow *open = writer())
        runEditCommand(open->body(), command);
}

void MenuHost::save()
{
    if (WriterWindow *open = writer())
        open->saveEntry();
}

void MenuHost::type(const QString &character)
{
    if (WriterWindow *open = writer()) {
        open->body().setFocus();
        open->body().replaceSelection(character);
    }
}

void MenuHost::copy()
{
    if (ReaderWindow *open = reader())
        open->pageBody().copy();
}

void MenuHost::selectAll()
{
    if (ReaderWindow *open = reader())
        open->pageBody().selectAll();
}

void MenuHost::clearBooks()
{
    if (WriterWindow *open = writer())
        open->clearBody();
    if (ReaderWindow *open = reader())
        open->clearPageBody();
}

QWidget &MenuHost::owner()
{
    // The host is never on screen, so a dialog modal over it alone would leave the book usable.
    for (const QPointer<QWidget> &book :
        { m_context.windows().reader, m_context.windows().writer }) {
        if (book)
            return *book;
    }
    return *this;
}

ReaderWindow *MenuHost::reader() const
{
    return qobject_cast<ReaderWindow *>(m_context.windows().reader.data());
}

WriterWindow *MenuHost::writer() const
{
    return qobject_cast<WriterWindow *>(m_context.windows().writer.data());
}
