/*
 * Tests that the menu host builds six pop-up menus with fixed object names and captions, shows a
 * different set of main-menu lines for the reader and for the writer, pops each menu where a
 * window asks for it, and runs each command against the shared application context. Each test
 * makes a Program, which is a TestProgram with a MenuHost built on its context. It opens windows
 * through the launchers, triggers items by object name, and then checks the context's window
 * slots, the store, the captions and the prompter. Windows close after a delay, so closing is
 * checked with QTRY waits on the window slots.
 */
#include "app/AboutDialog.h"
#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "app/LoginDialog.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "appearance/Skin.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "storage/EntryList.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace {

// A program on a fresh application folder with its menu host, and no window open yet.
class Program : public TestProgram
{
public:
    // The host is built on the base's context, so its commands act on the same windows and store
    // that the tests inspect.
    Program()
        : host(new MenuHost(context))
    { }

    // Finds a descendant by object name and asserts that both the window and the result exist, so
    // a misspelt name stops a debug build here instead of dereferencing null.
    template <typename T> T &child(QWidget *window, const QString &name) const
    {
        Q_ASSERT(window);
        T *found = window->findChild<T *>(name);
        Q_ASSERT(found);
        return *found;
    }

    // Items are QAction children of the host, so this reads the caption as the last preparation or
    // command left it.
    QString caption(const QString &item) const { return child<QAction>(host, item).text(); }
    // Null when the context's slot is empty or holds a window of another type; the writer accessor
    // below works the same way.
    ReaderWindow *reader() { return qobject_cast<ReaderWindow *>(context.windows().reader.data()); }
    WriterWindow *writer() { return qobject_cast<WriterWindow *>(context.windows().writer.data()); }

    MenuHost *host;
};

// Each line of a menu and its submenus as "name caption", greyed lines marked.
QStringList lines(const QMenu &menu, bool visibleOnly = false)
{
    // Lists each action as its object name and caption, adding " (off)" when it is disabled. In
    // the full form, a submenu's lines follow its parent's line, so the tree flattens depth-first.
    // With visibleOnly set, hidden actions are skipped and submenus are not entered.
    QStringList found;
    for (const QAction *action : menu.actions()) {
        if (visibleOnly && !action->isVisible())
            continue;
        found.append(action->objectName() + u' ' + action->text()
            + (action->isEnabled() ? QString() : u" (off)"_s));
        if (!visibleOnly && action->menu())
            found.append(lines(*action->menu()));
    }
    return found;
}

QStringList captions(const QMenu &menu)
{
    // Gives only the visible top-level captions, without names, so a book's shown lines can be
    // compared directly.
    QStringList found;
    for (const QAction *action : menu.actions()) {
        if (action->isVisible())
            found.append(action->text());
    }
    return found;
}

} // namespace

class TestMenuHost : public QObject
{
    Q_OBJECT

private slots:
    void menuTree();
    void mainMenuPerBook_data();
    void mainMenuPerBook();
    void popUpPlaces();
    void nothingPopsUnderBackgroundDesigner();
    void separatorLinesRunNothing();
    void orderCaptions_data();
    void orderCaptions();
    void orderCommand();
    void saveItemFollowsWriterMode();
    void writerMenus();
    void copyMenu();
    void aboutBox();
    void exitDiscardsUnsavedText();
    void wholeRound();
};

// Checks every menu's complete contents, including hidden lines, and checks that the host itself
// stays hidden and is named Dialog5.
void TestMenuHost::menuTree()
{
    Program program;
    QCOMPARE(program.host->objectName(), u"Dialog5"_s);
    QVERIFY(!program.host->isVisible());
    // Names are compared as spelled, including memu130, memu502 and memu506, because trigger and
    // child look items up by these exact strings.
    QCOMPARE(lines(program.host->menu(u"menu1"_s)),
        QStringList({ u"menu101 记事"_s, u"menu102 阅读"_s, u"menu103 编辑分类"_s,
            u"menu105 阅读顺序"_s, u"menu106 升序"_s, u"menu107 降序"_s, u"menu109 修改密码"_s,
            u"menu110 数据工具"_s, u"menu111 备份数据"_s, u"menu112 还原数据"_s,
            u"menu113 压缩数据"_s, u"menu1151 数据大小"_s, u"menu1152 恢复密钥…"_s,
            u"menu1153 自动备份…"_s, u"menu1154 导入日记…"_s, u"menu1155 导出全部…"_s,
            u"menu114 导出成书…"_s, u"menu119 皮肤设计"_s, u"menu120 封面"_s, u"menu108 底纹"_s,
            u"memu130 目录"_s, u"menu117 关于"_s, u"menu118 退出"_s }));
    // Separator lines here are ordinary named actions that are disabled, which is why they appear
    // with " (off)" rather than being skipped.
    QCOMPARE(lines(program.host->menu(u"menu2"_s)),
        QStringList({ u"menu205 记事"_s, u"menu201 修改"_s, u"menu204 插入往事"_s,
            u"menu202 删除"_s, u"menu206 ━━ (off)"_s, u"menu207 升序"_s, u"menu208 倒序"_s,
            u"menu209 ━━ (off)"_s, u"menu203 导出"_s, u"menu210 导出成书…"_s }));
    QCOMPARE(lines(program.host->menu(u"menu3"_s)),
        QStringList({ u"menu301 撤消    Ctrl+Z"_s, u"menu302 ━━━━━━━ (off)"_s,
            u"menu303 剪切    Ctrl+X"_s, u"menu304 复制    Ctrl+C"_s, u"menu305 粘贴    Ctrl+V"_s,
            u"menu306 删除    Del"_s, u"menu307 ━━━━━━━ (off)"_s, u"menu308 保存"_s }));
    // The edit menu's captions carry their shortcut text padded with spaces, and those spaces are
    // part of the compared caption.
    QCOMPARE(lines(program.host->menu(u"menu4"_s)),
        QStringList({ u"menu401 ●"_s, u"menu402 ★"_s, u"menu403 ▲"_s, u"menu404 ◆"_s,
            u"menu405 ■"_s, u"menu406 ※"_s, u"menu407 →"_s, u"menu408 ←"_s, u"menu409 ↑"_s,
            u"menu410 ↓"_s, u"menu411 √"_s }));
    QCOMPARE(lines(program.host->menu(u"menu5"_s)),
        QStringList(
            { u"menu501 ①"_s, u"memu502 ②"_s, u"menu503 ③"_s, u"menu504 ④"_s, u"menu505 ⑤"_s,
                u"memu506 ⑥"_s, u"menu507 ⑦"_s, u"menu508 ⑧"_s, u"menu509 ⑨"_s, u"menu510 ⑩"_s }));
    QCOMPARE(lines(program.host->menu(u"menu6"_s)),
        QStringList({ u"menu602 复制    Ctrl+C"_s, u"menu601 全选    Ctrl+A"_s }));
}

// The writer's book shows six lines beginning with 阅读. The reader's book shows eight lines, with
// 记事 and the order lines instead of 阅读.
void TestMenuHost::mainMenuPerBook_data()
{
    QTest::addColumn<MenuHost::Book>("book");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("writer") << MenuHost::Book::Writer
                            << QStringList({ u"阅读"_s, u"修改密码"_s, u"数据工具"_s, u"皮肤设计"_s,
                                   u"关于"_s, u"退出"_s });
    QTest::newRow("reader") << MenuHost::Book::Reader
                            << QStringList({ u"记事"_s, u"编辑分类"_s, u"阅读顺序"_s, u"修改密码"_s,
                                   u"数据工具"_s, u"皮肤设计"_s, u"关于"_s, u"退出"_s });
}

void TestMenuHost::mainMenuPerBook()
{
    QFETCH(MenuHost::Book, book);
    QFETCH(QStringList, shown);
    Program program;
    // Each preparation sets the lines afresh, whichever book asked before.
    for (const MenuHost::Book other : { MenuHost::Book::Writer, MenuHost::Book::Reader })
        program.host->prepareMainMenu(other);
    // A non-null result means the menu may pop; nothingPopsUnderBackgroundDesigner covers the null
    // case.
    QMenu *menu = program.host->prepareMainMenu(book);
    QVERIFY(menu);
    QCOMPARE(captions(*menu), shown);
}

void TestMenuHost::popUpPlaces()
{
    Program program;
    // Emits the window's request signal through a pointer to member, waits for the named menu to
    // show, and hides it again, so each later request starts from a closed menu.
    const auto popsUp = [&program](auto &window, auto request, const QString &name) {
        emit(window.*request)(QPoint(100, 100));
        QMenu &menu = program.host->menu(name);
        const bool shown = QTest::qWaitFor([&menu] { return menu.isVisible(); });
        menu.hide();
        return shown;
    };
    ReaderWindow &reader = ReaderLauncher::showReader(program.context);
    QVERIFY(popsUp(reader, &ReaderWindow::mainMenuRequested, u"menu1"_s));
    QVERIFY(popsUp(reader, &ReaderWindow::entryMenuRequested, u"menu2"_s));
    QVERIFY(popsUp(reader, &ReaderWindow::copyMenuRequested, u"menu6"_s));
    // Opening the writer while the reader is open switches the main menu to the writer's lines, so
    // its first visible caption becomes 阅读.
    WriterWindow &writer = WriterLauncher::showWriter(program.context, WriterMode::New);
    QVERIFY(popsUp(writer, &WriterWindow::mainMenuRequested, u"menu1"_s));
    QCOMPARE(captions(program.host->menu(u"menu1"_s)).first(), u"阅读"_s);
    QVERIFY(popsUp(writer, &WriterWindow::editMenuRequested, u"menu3"_s));
    QVERIFY(popsUp(writer, &WriterWindow::symbolMenuRequested, u"menu4"_s));
    QVERIFY(popsUp(writer, &WriterWindow::numberMenuRequested, u"menu5"_s));
}

void TestMenuHost::nothingPopsUnderBackgroundDesigner()
{
    Program program;
    QWidget designer;
    designer.show();
    // The slot keeps pointing at the widget after it is hidden, so the later checks show that
    // visibility, not presence, blocks the menus.
    program.context.windows().backgroundDesigner = &designer;
    QVERIFY(!program.host->prepareMainMenu(MenuHost::Book::Reader));
    QVERIFY(!program.host->prepareMainMenu(MenuHost::Book::Writer));
    ReaderWindow &reader = ReaderLauncher::showReader(program.context);
    QMenu &menu = program.host->menu(u"menu1"_s);
    emit reader.mainMenuRequested(QPoint(100, 100));
    // Checked without waiting, because the pop-up shows synchronously when allowed, as the check
    // after hiding the designer shows.
    QVERIFY(!menu.isVisible());
    designer.hide();
    QVERIFY(program.host->prepareMainMenu(MenuHost::Book::Reader));
    // The same request, looked at just as soon, pops the menu once the designer is gone.
    emit reader.mainMenuRequested(QPoint(100, 100));
    QVERIFY(menu.isVisible());
    // Hidden so the menu does not stay open when the program is destroyed.
    menu.hide();
}

void TestMenuHost::separatorLinesRunNothing()
{
    Program program;
    ReaderWindow &reader = ReaderLauncher::showReader(program.context);
    for (const QString &line : { u"menu206"_s, u"menu209"_s })
        program.host->trigger(line);
    // Triggering the entry menu's two separator lines shows no message and leaves the very same
    // reader open.
    QVERIFY(program.prompter.messages().isEmpty());
    QCOMPARE(program.reader(), &reader);
}

void TestMenuHost::orderCaptions_data()
{
    QTest::addColumn<SortOrder>("order");
    QTest::addColumn<QStringList>("expected");
    // The columns follow items: menu106, menu207, menu107, menu208. The chosen order's two lines
    // gain a leading √; for ascending that is menu106 and menu207.
    QTest::newRow("ascending") << SortOrder::Ascending
                               << QStringList({ u"√升序"_s, u"√升序"_s, u"降序"_s, u"降序"_s });
    QTest::newRow("descending") << SortOrder::Descending
                                << QStringList({ u"升序"_s, u"升序"_s, u"√降序"_s, u"√降序"_s });
}

void TestMenuHost::orderCaptions()
{
    QFETCH(SortOrder, order);
    QFETCH(QStringList, expected);
    Program program;
    const QStringList items { u"menu106"_s, u"menu207"_s, u"menu107"_s, u"menu208"_s };
    program.context.setSortOrder(order);
    // Only the reader's main menu marks the order.
    program.host->prepareMainMenu(MenuHost::Book::Writer);
    QCOMPARE(program.caption(u"menu208"_s), u"倒序"_s);
    // After the reader's preparation an unmarked menu208 reads 降序, not 倒序 as it was built, so this
    // preparation rewrites all four captions from the order.
    program.host->prepareMainMenu(MenuHost::Book::Reader);
    QStringList shown;
    for (const QString &item : items)
        shown.append(program.caption(item));
    QCOMPARE(shown, expected);
}

void TestMenuHost::orderCommand()
{
    Program program;
    // Held as a QPointer so the comparison below stays valid if the old reader has been deleted.
    const QPointer<ReaderWindow> before = &ReaderLauncher::showReader(program.context);
    program.host->trigger(u"menu207"_s);
    QCOMPARE(program.context.sortOrder(), SortOrder::Ascending);
    // The command writes the order to the stored account as well as setting it in the context.
    QCOMPARE(program.context.store().readAccount().value().sortOrder, SortOrder::Ascending);
    QCOMPARE(program.caption(u"menu106"_s), u"√升序"_s);
    QCOMPARE(program.caption(u"menu208"_s), u"降序"_s);
    QVERIFY(program.reader());
    // The command replaces the reader with a new window rather than refreshing the old one.
    QVERIFY(program.reader() != before);
    // The main menu's descending line sets the order in the same way and moves the marks across
    // both menus.
    program.host->trigger(u"menu107"_s);
    QCOMPARE(program.context.sortOrder(), SortOrder::Descending);
    QCOMPARE(program.caption(u"menu207"_s), u"升序"_s);
    QCOMPARE(program.caption(u"menu107"_s), u"√降序"_s);
}

void TestMenuHost::saveItemFollowsWriterMode()
{
    Program program;
    ReaderLauncher::showReader(program.context);
    // What "修改" in the entry menu does to the writer.
    WriterLauncher::showWriter(program.context, WriterMode::Modify);
    QCOMPARE(program.caption(u"menu308"_s), u"保存修改"_s);
    // Unsaved text that must not be carried into the writer that 记事 opens later.
    program.writer()->body().setPlainText(u"没保存的"_s);

    program.host->trigger(u"menu102"_s);
    QVERIFY(program.reader());
    // The writer closes after a delay, so the check waits.
    QTRY_VERIFY(!program.writer());

    program.host->trigger(u"menu101"_s);
    WriterWindow *writer = program.writer();
    QVERIFY(writer);
    // A writer opened by 记事 resets the save line, the Command24 button and the body to the
    // new-entry state, and hides Frame7.
    QCOMPARE(program.caption(u"menu308"_s), u"保存"_s);
    QCOMPARE(program.child<QPushButton>(writer, u"Command24"_s).text(), u"保存"_s);
    QVERIFY(!program.child<QFrame>(writer, u"Frame7"_s).isVisible());
    QVERIFY(writer->body().toPlainText().isEmpty());
    // The reader closes only after the new writer is up, and with a delay.
    QTRY_VERIFY(!program.reader());
}

void TestMenuHost::writerMenus()
{
    Program program;
    WriterWindow &writer = WriterLauncher::showWriter(program.context, WriterMode::Past);
    QVERIFY(QTest::qWaitForWindowExposed(&writer));
    QCOMPARE(program.caption(u"menu308"_s), u"保存往事"_s);
    RichTextBox &body = writer.body();
    body.setPlainText(u"甲乙丙丁"_s);
    // Selects the first three characters, 甲乙丙, so that the number item replaces the selection and
    // leaves ⑩丁.
    QTextCursor cursor = body.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    body.setTextCursor(cursor);
    program.host->trigger(u"menu510"_s);
    QCOMPARE(body.toPlainText(), u"⑩丁"_s);
    // The symbol goes in at the cursor after ⑩, and focus returns to the body for further typing.
    program.host->trigger(u"menu402"_s);
    QCOMPARE(body.toPlainText(), u"⑩★丁"_s);
    QVERIFY(body.hasFocus());

    body.setPlainText(u"一二"_s);
    // With the cursor at the start, the delete line removes the character after it, turning 一二
    // into 二; undo then restores the text.
    body.moveCursor(QTextCursor::Start);
    program.host->trigger(u"menu306"_s);
    QCOMPARE(body.toPlainText(), u"二"_s);
    program.host->trigger(u"menu301"_s);
    QCOMPARE(body.toPlainText(), u"一二"_s);
    for (const QString &line : { u"menu302"_s, u"menu307"_s })
        program.host->trigger(line);
    QCOMPARE(body.toPlainText(), u"一二"_s);
    // Date and time are filled in so that the save has an explicit moment to store the entry
    // under.
    program.child<QLineEdit>(&writer, u"Text4"_s).setText(u"2007年03月05日"_s);
    program.child<QLineEdit>(&writer, u"Text5"_s).setText(u"08:00:00"_s);
    program.host->trigger(u"menu308"_s);
    QTRY_VERIFY(program.reader());
    QCOMPARE(
        program.context.store().listEntries(EntryList::all(SortOrder::Descending)).value().size(),
        1);
    // Saving opens the reader, stores exactly one entry and shows no message.
    QVERIFY(program.prompter.messages().isEmpty());
}

void TestMenuHost::copyMenu()
{
    Program program;
    ReaderWindow &reader = ReaderLauncher::showReader(program.context);
    // Waits until the window is active, so that focus changes and the key click reach it.
    QVERIFY(QTest::qWaitForWindowActive(&reader));
    RichTextBox &body = reader.pageBody();
    body.setPlainText(u"一页日记"_s);
    auto &searchBox = program.child<QLineEdit>(&reader, u"Text1"_s);
    // Cleared so the text compared afterwards can only have come from this test's copy.
    QApplication::clipboard()->clear();

    // Each line leaves the body focused, its selection the active one, so that the keyboard's
    // Ctrl+C that follows copies the page and not what the search box holds.
    searchBox.setFocus();
    program.host->trigger(u"menu601"_s);
    QCOMPARE(QApplication::focusWidget(), &body);
    QCOMPARE(body.textCursor().selectedText(), u"一页日记"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"一页日记"_s);

    QApplication::clipboard()->clear();
    searchBox.setFocus();
    // The copy line puts the body's text on the clipboard by itself and also moves focus back to
    // the body.
    program.host->trigger(u"menu602"_s);
    QCOMPARE(QApplication::focusWidget(), &body);
    QCOMPARE(QApplication::clipboard()->text(), u"一页日记"_s);
}

void TestMenuHost::aboutBox()
{
    Program program;
    ReaderWindow &reader = ReaderLauncher::showReader(program.context);
    program.host->trigger(u"menu117"_s);
    // The dialog is reached through the context's about slot, which clears again once it is
    // closed.
    auto *about = qobject_cast<AboutDialog *>(program.context.windows().about.data());
    QVERIFY(about);
    QCOMPARE(about->objectName(), u"Dialog2"_s);
    QVERIFY(about->isVisible());
    QVERIFY(about->isModal());
    QVERIFY(program.child<QLabel>(about, u"Label1"_s).text().contains(u"5.2"_s));
    QCOMPARE(program.child<QLabel>(about, u"Label4"_s).text(),
        u"日记数据文件：%1"_s.arg(QDir::toNativeSeparators(program.context.paths().database())));
    // The dialog takes its background from the reader's page colour at Skin::readerColourPoint.
    QCOMPARE(about->palette().color(QPalette::Window), reader.pageColour(Skin::readerColourPoint));
    program.child<QPushButton>(about, u"Command1"_s).click();
    QTRY_VERIFY(!program.context.windows().about);
}

void TestMenuHost::exitDiscardsUnsavedText()
{
    Program program;
    WriterWindow &writer = WriterLauncher::showWriter(program.context, WriterMode::New);
    writer.body().setPlainText(u"没保存的"_s);
    // Exiting closes the writer without asking and without storing its unsaved text.
    program.host->trigger(u"menu118"_s);
    QTRY_VERIFY(!program.writer());
    QVERIFY(program.prompter.messages().isEmpty());
    QVERIFY(program.context.store()
                .listEntries(EntryList::all(SortOrder::Descending))
                .value()
                .isEmpty());
}

void TestMenuHost::wholeRound()
{
    Program program;
    (new CoverWindow(program.context))->show();
    // Clicks Label5 on the cover, types into the login's Text1 and presses its Command1, which is
    // the route from cover to reader.
    const auto open = [&program] {
        program.child<ClickableLabel>(program.context.windows().cover, u"Label5"_s).click();
        QWidget *login = program.context.windows().login;
        program.child<QLineEdit>(login, u"Text1"_s).setText(u"574"_s);
        program.child<QPushButton>(login, u"Command1"_s).click();
    };
    open();
    QTRY_VERIFY(program.reader());
    // The cover closes once the reader is up.
    QTRY_VERIFY(!program.context.windows().cover);

    emit program.reader()->mainMenuRequested(QPoint(100, 100));
    QTRY_VERIFY(program.host->menu(u"menu1"_s).isVisible());
    program.host->trigger(u"menu101"_s);
    QTRY_VERIFY(!program.reader());
    WriterWindow *writer = program.writer();
    QVERIFY(writer);
    writer->body().setPlainText(u"今天去了公园"_s);
    program.child<QLineEdit>(writer, u"Text2"_s).setText(u"公园"_s);
    // Command24 saves the entry typed with its title and brings the reader back.
    program.child<QPushButton>(writer, u"Command24"_s).click();
    QTRY_VERIFY(program.reader());
    QTRY_VERIFY(!program.writer());
    // After Label9(1) is clicked, the my(0) label shows the saved title.
    program.child<ClickableLabel>(program.reader(), u"Label9(1)"_s).click();
    QVERIFY(program.child<ClickableLabel>(program.reader(), u"my(0)"_s).text().contains(u"公园"_s));

    // The cover line opens the cover with its designer and closes the reader; the designer is
    // closed so the cover can log in again.
    program.host->trigger(u"menu120"_s);
    QVERIFY(program.context.windows().cover);
    QVERIFY(program.context.windows().cover->isVisible());
    QTRY_VERIFY(!program.reader());
    QVERIFY(program.context.windows().coverDesigner->isVisible());
    program.context.windows().coverDesigner->close();

    open();
    QTRY_VERIFY(program.reader());
    program.host->trigger(u"menu118"_s);
    // After exit, every window the context tracks is either destroyed or hidden.
    for (const QPointer<QWidget> &window : program.context.windows().inClosingOrder())
        QTRY_VERIFY(!window || !window->isVisible());
    QVERIFY(program.prompter.messages().isEmpty());
}

// Creates the QApplication and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMenuHost)
#include "tst_MenuHost.moc"
