/*
 * Checks that each window the program can open gives a screen reader a name for every control it
 * can act on, never one name for two controls of the same role, and a way to reach each one by
 * Tab. It also checks that context menus and the main menu can be opened from the keyboard. Each
 * data row is an Opener that takes a fresh Program and returns the window to inspect. walk() then
 * fills a Findings from the window's accessibility tree, and the test fails if any of its three
 * lists is not empty.
 */
#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "app/MenuHost.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "book/BookDialog.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A program on a fresh folder that has one entry, shown in the reader.
class Program : public TestProgram
{
public:
    // Saves one entry through a writer window before any row runs, so that the reader and the
    // past-entry writer have an entry to show. The "reader" row reads windows().reader without
    // opening anything, so it depends on the state this constructor leaves.
    Program()
        : host(new MenuHost(context))
    {
        WriterWindow &writer = WriterLauncher::showWriter(context, WriterMode::New);
        writer.findChild<QLineEdit *>(u"Text2"_s)->setText(u"公园"_s);
        writer.body().setPlainText(u"今天去了公园"_s);
        writer.saveEntry();
    }

    // Triggers the menu item through host, then reads the given ProgramWindows slot through the
    // pointer to member, so one helper serves every window kept there. If the item opened nothing
    // in that slot, the empty QPointer yields null and the test's QVERIFY(window) fails.
    QWidget *afterMenu(const QString &item, QPointer<QWidget> ProgramWindows::*window)
    {
        host->trigger(item);
        return context.windows().*window;
    }

    // Shows a new cover window and clicks its Label5, then returns whatever sits in the login slot
    // afterwards. The cover stays in context.windows().cover, and the "cover" row reads it from
    // there after closing the login window.
    QWidget *login()
    {
        (new CoverWindow(context))->show();
        context.windows().cover->findChild<ClickableLabel *>(u"Label5"_s)->click();
        return context.windows().login;
    }

    MenuHost *host;
};

using Opener = std::function<QWidget *(Program &)>;

// A node counts as a control if its role is in the list. Otherwise it counts if it offers a press
// or toggle action, so a widget whose role is outside the list, such as a clickable label, is
// still checked.
bool interactive(QAccessibleInterface &node)
{
    switch (node.role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        break;
    }
    const QAccessibleActionInterface *actions = node.actionInterface();
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction())
        || names.contains(QAccessibleActionInterface::toggleAction());
}

// Gives a "class objectName" label for failure messages; a node with no QObject behind it is shown
// as "(item)" with no name.
QString describe(QAccessibleInterface &node)
{
    const QObject *object = node.object();
    return u"%1 %2"_s.arg(
        object ? QString::fromLatin1(object->metaObject()->className()) : u"(item)"_s,
        object ? object->objectName() : QString());
}

// named is keyed by role and trimmed name together, so two controls count as twins only when both
// match. For example, a button and an edit field both named "密码" are not reported.
struct Findings
{
    QMultiHash<std::pair<int, QString>, QString> named;
    QStringList unnamed;
    QStringList outOfTabsReach;
};

// What a screen reader finds in a window: every shown control it can act on, by role and name,
// and whether Tab reaches it.
void walk(QAccessibleInterface &node, Findings &found)
{
    // Returning here also skips the whole subtree, so controls inside a hidden part of the window
    // are never reported.
    if (node.state().invisible)
        return;
    if (interactive(node)) {
        // Trimming makes a name made only of spaces count as no name.
        const QString name = node.text(QAccessible::Name).trimmed();
        if (name.isEmpty())
            found.unnamed.append(describe(node));
        else
            found.named.insert({ int(node.role()), name }, describe(node));
        // Only nodes backed by a QWidget are checked for Tab. Disabled widgets are excused, and so
        // are widgets with a focus proxy, whose focus goes to the proxy. A button with
        // Qt::StrongFocus carries the TabFocus bit and passes; one with Qt::ClickFocus is listed.
        const auto *widget = qobject_cast<const QWidget *>(node.object());
        if (widget && widget->isEnabled() && !(widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            found.outOfTabsReach.append(describe(node));
    }
    // Children are walked even below a control, so items inside lists, tables and tab bars are
    // checked too. A null child is skipped.
    for (int index = 0; index < node.childCount(); ++index) {
        if (QAccessibleInterface *child = node.child(index))
            walk(*child, found);
    }
}

} // namespace

// Registering the type lets QTest columns carry Opener values.
Q_DECLARE_METATYPE(Opener)

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyControlHasItsOwnNameAndTabReachesIt_data();
    void everyControlHasItsOwnNameAndTabReachesIt();
    void menusOpenFromTheKeyboard();
};

void TestAccessibility::everyControlHasItsOwnNameAndTabReachesIt_data()
{
    QTest::addColumn<Opener>("open");
    QTest::newRow("cover") << Opener([](Program &program) {
        program.login()->close();
        return program.context.windows().cover.data();
    });
    QTest::newRow("login") << Opener([](Program &program) { return program.login(); });
    QTest::newRow("change password") << Opener([](Program &program) {
        program.login()->findChild<ClickableLabel *>(u"Label2"_s)->click();
        return program.context.windows().changePassword.data();
    });
    QTest::newRow("reader") << Opener(
        [](Program &program) { return program.context.windows().reader.data(); });
    QTest::newRow("writer, past entry") << Opener([](Program &program) {
        return &WriterLauncher::showWriter(program.context, WriterMode::Past);
    });
    QTest::newRow("category manager") << Opener([](Program &program) {
        return program.afterMenu(u"menu103"_s, &ProgramWindows::categoryManager);
    });
    QTest::newRow("compaction") << Opener(
        [](Program &program) { return program.afterMenu(u"menu113"_s, &ProgramWindows::compact); });
    QTest::newRow("about") << Opener(
        [](Program &program) { return program.afterMenu(u"menu117"_s, &ProgramWindows::about); });
    QTest::newRow("delete confirmation") << Opener([](Program &program) {
        return program.afterMenu(u"menu202"_s, &ProgramWindows::deleteConfirmation);
    });
    QTest::newRow("cover designer") << Opener([](Program &program) {
        return program.afterMenu(u"menu120"_s, &ProgramWindows::coverDesigner);
    });
    QTest::newRow("contents designer") << Opener([](Program &program) {
        return program.afterMenu(u"memu130"_s, &ProgramWindows::contentsDesigner);
    });
    QTest::newRow("background designer") << Opener([](Program &program) {
        return program.afterMenu(u"menu108"_s, &ProgramWindows::backgroundDesigner);
    });
    // BookDialog has no ProgramWindows slot, so the dialog is found among the top-level widgets.
    // Returning null makes QVERIFY(window) fail for this row.
    QTest::newRow("book") << Opener([](Program &program) -> QWidget * {
        program.host->trigger(u"menu114"_s);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<BookDialog *>(window))
                return window;
        }
        return nullptr;
    });
}

void TestAccessibility::everyControlHasItsOwnNameAndTabReachesIt()
{
    QFETCH(Opener, open);
    // Each row builds its own Program, so windows opened by one row never appear in another.
    Program program;
    QWidget *window = open(program);
    QVERIFY(window);
    // The window must be exposed first, since walk() skips nodes whose state is invisible.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(root);
    // The window itself must carry an accessible name, not just its controls.
    QVERIFY(!root->text(QAccessible::Name).isEmpty());

    Findings found;
    walk(*root, found);
    QVERIFY2(
        found.unnamed.isEmpty(), qPrintable(u"without a name: "_s + found.unnamed.join(u", "_s)));
    // Collects each (role, name) key held by more than one control as "name (describe, describe)",
    // so one message lists every control that shares it.
    QStringList twins;
    for (const auto &key : found.named.uniqueKeys()) {
        if (found.named.count(key) > 1)
            twins.append(u"%1 (%2)"_s.arg(key.second, found.named.values(key).join(u", "_s)));
    }
    QVERIFY2(twins.isEmpty(), qPrintable(u"one name for several: "_s + twins.join(u"; "_s)));
    QVERIFY2(found.outOfTabsReach.isEmpty(),
        qPrintable(u"out of Tab's reach: "_s + found.outOfTabsReach.join(u", "_s)));
}

// What the right button offers on a contents line and on the page body, the menu key offers too,
// and 菜单 pressed from the keyboard pops its menu under itself, wherever the pointer is.
void TestAccessibility::menusOpenFromTheKeyboard()
{
    Program program;
    auto *reader = qobject_cast<ReaderWindow *>(program.context.windows().reader.data());
    QVERIFY(QTest::qWaitForWindowExposed(reader));
    QSignalSpy entryMenu(reader, &ReaderWindow::entryMenuRequested);
    QSignalSpy copyMenu(reader, &ReaderWindow::copyMenuRequested);
    auto *line = reader->findChild<ClickableLabel *>(u"my(0)"_s);
    // A Keyboard-reason event at the line's centre. The requested entry menu must carry that
    // centre in global coordinates.
    QContextMenuEvent onLine(QContextMenuEvent::Keyboard, line->rect().center(),
        line->mapToGlobal(line->rect().center()));
    QApplication::sendEvent(line, &onLine);
    QCOMPARE(entryMenu.size(), 1);
    QCOMPARE(entryMenu.at(0).at(0).toPoint(), line->mapToGlobal(line->rect().center()));

    RichTextBox &body = reader->pageBody();
    // The body event is sent to the viewport, at its origin. Only a position somewhere inside the
    // body is required, not an exact point.
    QContextMenuEvent onBody(QContextMenuEvent::Keyboard, QPoint(), body.mapToGlobal(QPoint()));
    QApplication::sendEvent(body.viewport(), &onBody);
    QCOMPARE(copyMenu.size(), 1);
    QVERIFY(body.rect().contains(body.mapFromGlobal(copyMenu.at(0).at(0).toPoint())));

    QSignalSpy mainMenu(reader, &ReaderWindow::mainMenuRequested);
    auto *menu = reader->findChild<ClickableLabel *>(u"Label13"_s);
    // The pointer is parked at (10, 10) in the reader, away from the label, so a match at 236
    // shows that the position came from the label and not from the cursor.
    QCursor::setPos(reader->mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(menu, Qt::Key_Space);
    QCOMPARE(mainMenu.size(), 1);
    // The label's bottom-left corner in global coordinates, so the menu opens directly under it.
    QCOMPARE(mainMenu.at(0).at(0).toPoint(), menu->mapToGlobal(menu->rect().bottomLeft()));
}

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
