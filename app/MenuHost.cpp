/*
 * Builds the six pop-up menus from the row tables and keeps each top menu and submenu in a hash
 * under its name, then pops them up for the reader and writer windows when their request signals
 * arrive. Every line is a child action named after its row, so methods that change captions or
 * visibility find it with findChild by that name. The host registers itself with the context once
 * all menus exist. Both ways out, a normal exit after a backup and an exit the system asks for
 * after the dialogs close, end in leave, which empties the books before the context ends the
 * program.
 */
#include "app/MenuHost.h"

#include "app/AppContext.h"
#include "app/ModalDialogs.h"
#include "reader/ReaderWindow.h"
#include "writer/WriterWindow.h"

#include <QMenu>

using namespace Qt::Literals::StringLiterals;

MenuHost::MenuHost(AppContext &context)
    : m_context(context)
{
    setObjectName(u"Dialog5"_s);
    setWindowTitle(u"菜单"_s);
    // Each build adds its top menu and submenus to the same hash, so a row's parent must be a
    // submenu built by an earlier row.
    build(u"menu1"_s, MenuTables::mainMenu(*this));
    build(u"menu2"_s, MenuTables::entryMenu(*this));
    build(u"menu3"_s, MenuTables::editMenu(*this));
    build(u"menu4"_s, MenuTables::symbolMenu(*this));
    build(u"menu5"_s, MenuTables::numberMenu(*this));
    build(u"menu6"_s, MenuTables::copyMenu(*this));
    m_context.windows().menuHost = this;
}

void MenuHost::build(const QString &name, const QList<MenuRow> &rows)
{
    auto *top = new QMenu(this);
    top->setObjectName(name);
    m_menus.insert(name, top);
    for (const MenuRow &row : rows) {
        // A row with no parent goes on the top menu; menu106, whose parent is menu105, goes into
        // the submenu that the menu105 row built earlier.
        QMenu *parent = row.parent.isEmpty() ? top : m_menus.value(row.parent);
        if (row.kind == MenuRow::Kind::Submenu) {
            QMenu *submenu = parent->addMenu(row.caption);
            submenu->setObjectName(row.name);
            // The submenu's own action carries the row name as well, so findChild finds it, and
            // hiding menu105 hides the whole submenu.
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
        // Rows with an empty run, such as the submenu rows, get no connection.
        if (row.run)
            connect(action, &QAction::triggered, this, row.run);
    }
}

QMenu &MenuHost::menu(const QString &name) const
{
    return *m_menus.value(name);
}

void MenuHost::trigger(const QString &itemName) const
{
    // An unknown name runs nothing.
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
    // The writer offers 阅读 (menu102), and the reader offers 记事, 编辑分类 and the order submenu
    // instead. Visibility is set even when nothing pops up afterwards.
    const bool inReader = book == Book::Reader;
    setItemVisible(u"menu102"_s, !inReader);
    for (const QString &name : { u"menu101"_s, u"menu103"_s, u"menu105"_s })
        setItemVisible(name, inReader);
    if (inReader)
        markSortOrder(m_context.sortOrder());
    // The QPointer is null once the designer is destroyed, and then the menu pops up.
    const QPointer<QWidget> &designer = m_context.windows().backgroundDesigner;
    if (designer && designer->isVisible())
        return nullptr;
    return m_menus.value(u"menu1"_s);
}

void MenuHost::markSortOrder(SortOrder order)
{
    // The chosen order gets the check mark in both the main menu's order submenu and the entry
    // menu; with Descending, menu106 reads 升序 and menu107 reads √降序.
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
    // The edit menu's save line names the action of the save button of the writer last opened,
    // also when its mode changes later, as a recovery changes it.
    setItemCaption(u"menu308"_s, writer.saveCaption());
    connect(&writer, &WriterWindow::saveCaptionChanged, this,
        [this](const QString &caption) { setItemCaption(u"menu308"_s, caption); });
    connect(&writer, &WriterWindow::mainMenuRequested, this,
        [this](const QPoint &at) { popMainMenu(Book::Writer, at); });
    connect(&writer, &WriterWindow::editMenuRequested, this,
        [this](const QPoint &at) { popUp(u"menu3"_s, at); });
    connect(&writer, &WriterWindow::symbolMenuRequested, this,
        [this](const QPoint &at) { popUp(u"menu4"_s, at); });
    connect(&writer, &WriterWindow::numberMenuRequested, this,
        [this](const QPoint &at) { popUp(u"menu5"_s, at); });
}

void MenuHost::clearBooks()
{
    if (WriterWindow *open = writer())
        open->clearBody();
    if (ReaderWindow *open = reader())
        open->clearPageBody();
}

void MenuHost::exitProgram()
{
    // The backup's dialogs are modal over the open book, and leave runs only as the continuation
    // of the backup.
    m_context.autoBackup().backUpThen(owner(), [this] { leave(); });
}

void MenuHost::endOnRequest()
{
    // The system gives a program that it ends a few seconds at most: no time for a backup.
    ModalDialogs::closeAllThen(*this, [this] { leave(); });
}

void MenuHost::leave()
{
    // The page bodies are emptied before the context ends the program.
    clearBooks();
    m_context.exitProgram();
}

QWidget &MenuHost::owner()
{
    // The host is never on screen, so a dialog modal over it alone would leave the book usable.
    for (const QPointer<QWidget> &book :
        { m_context.windows().reader, m_context.windows().writer }) {
        if (book)
            return *book;
    }
    // The reader is preferred over the writer, and the host is used only when neither book is
    // open.
    return *this;
}

ReaderWindow *MenuHost::reader() const
{
    // qobject_cast gives null when the reader is closed, so callers must check.
    return qobject_cast<ReaderWindow *>(m_context.windows().reader.data());
}

WriterWindow *MenuHost::writer() const
{
    return qobject_cast<WriterWindow *>(m_context.windows().writer.data());
}
