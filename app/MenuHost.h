#pragma once

#include "app/MenuTables.h"
#include "storage/EntryRecord.h"

#include <QHash>
#include <QWidget>

class AppContext;
class QAction;
class QMenu;
class ReaderWindow;
class WriterWindow;

// The menu host `Dialog5`, never shown: it owns every pop-up menu of the book windows, prepares
// them for the window that asks and runs their commands.
class MenuHost : public QWidget
{
    Q_OBJECT

public:
    enum class Book { Writer, Reader };

    explicit MenuHost(AppContext &context);

    // The main menu with the lines the book offers and the order marked; null while the
    // background designer is on screen, when nothing pops up.
    QMenu *prepareMainMenu(Book book);
    QMenu &menu(const QString &name) const;
    // Runs an item as a click on it would; a greyed line runs nothing.
    void trigger(const QString &itemName) const;
    void markSortOrder(SortOrder order);

    // The book window's requests for the host's menus, popped at the pointer.
    void attach(ReaderWindow &reader);
    void attach(WriterWindow &writer);

    // What the menus' commands work on.
    AppContext &context() { return m_context; }
    // The window a command's dialog is modal over.
    QWidget &owner();
    ReaderWindow *reader() const;
    WriterWindow *writer() const;
    // Empties the writer's and the reader's page bodies, as leaving the books does.
    void clearBooks();
    // What 退出 does: the diary is backed up when it changed since its last backup, the books are
    // left as every way out leaves them (what the writer held unsaved is kept for recovery) and
    // every window closes, the last one ending the program.
    void exitProgram();
    // The same when the system asks the program to end, whatever is on screen: the dialogs that
    // wait for an answer close as cancelled (a question with the answer it proposes), and the
    // books are left once the code that opened those dialogs has gone on.
    void endOnRequest();

private:
    void leave();
    void build(const QString &name, const QList<MenuRow> &rows);
    void setItemCaption(const QString &itemName, const QString &caption) const;
    void popUp(const QString &name, const QPoint &globalPosition);
    void setItemVisible(const QString &itemName, bool visible) const;
    void popMainMenu(Book book, const QPoint &globalPosition);

    AppContext &m_context;
    QHash<QString, QMenu *> m_menus;
};
