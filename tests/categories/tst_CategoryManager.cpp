/*
 * Tests CategoryManager's list edits (adding, renaming, merging, removing and moving names) and
 * CategoryManagerDialog as the Reader and Writer windows open it. Fixture wires an AppContext to a
 * temporary folder, scripted prompter, fake secret store, fixed clock and recording sound player.
 * Its manager() writes a starting list and opens a manager whose save callback counts saves.
 * Checks compare the manager's names, the stored slots with the empty ones dropped, each entry's
 * category found by its key, and the prompter's messages. Failure cases write to the database
 * directly through Sqlite so that the store refuses.
 */
#include "app/AppContext.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "categories/CategoryManager.h"
#include "categories/CategoryManagerDialog.h"
#include "reader/ReaderWindow.h"
#include "storage/DatabaseKey.h"
#include "storage/Sqlite.h"
#include "support/FakeSecretStore.h"
#include "support/FixedClock.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempAppFolder.h"
#include "writer/WriterWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns 类1 to 类count, or an empty list for zero; with 20 it fills every slot the tests use.
QStringList numberedNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(u"类"_s + QString::number(i));
    return names;
}

// A program on a fresh diary whose category list and entries the test sets.
class Fixture
{
public:
    // context is declared after folder, prompter, secrets, clock and sound, so those members are
    // already constructed when it takes them.
    Fixture()
        : context(folder.paths(), prompter, secrets, clock, sound)
    { }

    // Deletes the windows a test opened in the context's closing order; a QPointer whose window is
    // already gone yields null, and deleting null does nothing.
    ~Fixture()
    {
        for (const QPointer<QWidget> &window : context.windows().inClosingOrder())
            delete window.data();
    }

    DiaryStore &store() { return context.store(); }

    CategoryManager manager(const QStringList &names)
    {
        // QVERIFY returns from its enclosing function on failure, which needs a void function, so
        // it sits in a lambda rather than in this function that returns a manager.
        [&] { QVERIFY(store().writeCategories(names).ok()); }();
        std::optional<CategoryManager> opened
            = CategoryManager::open({ store(), prompter, [this] { ++saves; } });
        Q_ASSERT(opened);
        return std::move(*opened);
    }

    // One entry in each of the given categories, keyed by its position.
    void addEntries(const QStringList &categories)
    {
        for (int i = 0; i < categories.size(); ++i) {
            // Each entry gets key(i) and categories[i], so entryCategories can later find it by
            // position.
            const EntryRecord entry { "{\\rtf1 x}", u"2026年12月12日"_s, u"10:00:00"_s, u"晴"_s,
                QString(), key(i), categories[i], u"0"_s };
            QVERIFY(store().insertEntry(entry).ok());
        }
    }

    QStringList entryCategories(int count)
    {
        QStringList categories;
        for (int i = 0; i < count; ++i)
            categories.append(store().findEntry(key(i))->value().category);
        return categories;
    }

    QStringList storedNames()
    {
        // The stored list keeps empty strings for unused slots; dropping them leaves only the
        // names.
        QStringList names = *store().readCategories();
        names.removeAll(QString());
        return names;
    }

    // Adds a trigger that aborts every UPDATE on table book1 with the text "refused", opening the
    // database with the built-in key.
    void refuseEntryChanges()
    {
        Sqlite::Connection connection;
        QVERIFY(connection.open(folder.paths().database(), DatabaseKey::builtIn(), false));
        QVERIFY(connection.execute("CREATE TRIGGER refuse BEFORE UPDATE ON book1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }

    // key(0) is "20261212100010" and key(1) is "20261212100011".
    static QString key(int i) { return u"202612121000"_s + QString::number(10 + i); }

    TempAppFolder folder;
    ScriptedPrompter prompter;
    FakeSecretStore secrets;
    // Fixed at 2026-12-12 10:00, the same date and time the entries are written with.
    FixedClock clock { QDateTime(QDate(2026, 12, 12), QTime(10, 0)) };
    RecordingSoundPlayer sound;
    AppContext context;
    int saves = 0;
};

// Asserts that the named child widget exists before returning it.
template <typename T> T &child(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    Q_ASSERT(found);
    return *found;
}

void type(QWidget &dialog, const QString &box, const QString &text)
{
    child<QLineEdit>(dialog, box).setText(text);
}

void press(QWidget &dialog, const QString &command)
{
    child<QPushButton>(dialog, command).click();
}

} // namespace

class TestCategoryManager : public QObject
{
    Q_OBJECT

private slots:
    void addTrimsSelectsAndRefuses();
    void rename_data();
    void rename();
    void merge_data();
    void merge();
    void deleteLeavesEntriesUncategorised();
    void moves_data();
    void moves();
    void failedSaveChangesNothing();
    void savingFromTheReaderRelabelsIt();
    void writerBoxFollowsTheList();
    void clicksFillTheBoxesInTurn();
};

void TestCategoryManager::addTrimsSelectsAndRefuses()
{
    Fixture f;
    CategoryManager manager = f.manager({ u"甲"_s });
    // Surrounding spaces and the tab are trimmed, and the new name's row, 1, is returned.
    QCOMPARE(manager.add(u"  O'Brien \t"_s), 1);
    QCOMPARE(f.storedNames(), (QStringList { u"甲"_s, u"O'Brien"_s }));
    QCOMPARE(f.saves, 1);
    // Adding a name that is already listed, once trimmed, returns its existing row 0 and does not
    // save again.
    QCOMPARE(manager.add(u" 甲 "_s), 0);
    QCOMPARE(f.saves, 1);

    QCOMPARE(manager.add(u"   "_s), std::nullopt);
    QCOMPARE(f.prompter.messages(), QStringList { u"分类名未填写"_s });

    // A list that already holds 20 names refuses a 21st, with a message, an unchanged store and no
    // save.
    Fixture full;
    CategoryManager fullManager = full.manager(numberedNames(20));
    QCOMPARE(fullManager.add(u"第二十一"_s), std::nullopt);
    QCOMPARE(full.prompter.messages(), QStringList { u"分类最多为20个"_s });
    QCOMPARE(full.storedNames(), numberedNames(20));
    QCOMPARE(full.saves, 0);
}

void TestCategoryManager::rename_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("ran");

    const QStringList abc { u"甲"_s, u"乙"_s, u"丙"_s };
    // Rows cover these cases: the old name is trimmed before lookup; renaming onto a listed name
    // drops the old one; an unlisted old name puts the new one first; quote and SQL-comment
    // characters are kept as typed; and a new name that is blank, or the same once trimmed, does
    // nothing.
    QTest::newRow("keeps the place")
        << abc << u" 乙 "_s << u"丁"_s << QStringList { u"甲"_s, u"丁"_s, u"丙"_s } << true;
    QTest::newRow("onto an existing name")
        << abc << u"甲"_s << u"丙"_s << QStringList { u"乙"_s, u"丙"_s } << true;
    QTest::newRow("old name not listed")
        << abc << u"外"_s << u"新"_s << QStringList { u"新"_s, u"甲"_s, u"乙"_s, u"丙"_s } << true;
    QTest::newRow("quotes") << QStringList { u"O'Brien"_s } << u"O'Brien"_s << u"'; --"_s
                            << QStringList { u"'; --"_s } << true;
    QTest::newRow("same name") << abc << u"甲"_s << u" 甲"_s << abc << false;
    QTest::newRow("missing new name") << abc << u"甲"_s << u" "_s << abc << false;
}

void TestCategoryManager::rename()
{
    QFETCH(QStringList, names);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QStringList, expected);
    QFETCH(bool, ran);
    Fixture f;
    CategoryManager manager = f.manager(names);
    // One entry in the renamed category and one in 其他, which must never move.
    f.addEntries({ oldName.trimmed(), u"其他"_s });

    QCOMPARE(manager.rename(oldName, newName), ran);
    QCOMPARE(manager.names(), expected);
    QCOMPARE(f.storedNames(), expected);
    // Entries follow the rename only when it ran.
    const QString moved = ran ? newName.trimmed() : oldName.trimmed();
    QCOMPARE(f.entryCategories(2), (QStringList { moved, u"其他"_s }));
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestCategoryManager::merge_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("typed"); // first, second, target
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("ran");

    const QStringList abc { u"甲"_s, u"乙"_s, u"丙"_s };
    // The expected lists show the target placed last, after the names that remain, whether it is
    // new, already listed or one of the two merged names.
    QTest::newRow("into a new name") << abc << QStringList { u"甲"_s, u" 丙 "_s, u"丁"_s }
                                     << QStringList { u"乙"_s, u"丁"_s } << true;
    QTest::newRow("into a listed name")
        << abc << QStringList { u"甲"_s, u"乙"_s, u"丙"_s } << QStringList { u"丙"_s } << true;
    QTest::newRow("into one of the two") << abc << QStringList { u"甲"_s, u"乙"_s, u"甲"_s }
                                         << QStringList { u"丙"_s, u"甲"_s } << true;
    QTest::newRow("quotes") << QStringList { u"a'"_s, u"'b"_s }
                            << QStringList { u"a'"_s, u"'b"_s, u"c''"_s }
                            << QStringList { u"c''"_s } << true;
    // Merging a name with itself, or into an empty target, returns false and leaves everything as
    // it was.
    QTest::newRow("same two") << abc << QStringList { u"甲"_s, u"甲"_s, u"丁"_s } << abc << false;
    QTest::newRow("no target") << abc << QStringList { u"甲"_s, u"乙"_s, QString() } << abc
                               << false;
}

void TestCategoryManager::merge()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    QFETCH(bool, ran);
    Fixture f;
    CategoryManager manager = f.manager(names);
    const QStringList categories { typed[0].trimmed(), typed[1].trimmed(), u"其他"_s };
    f.addEntries(categories);

    QCOMPARE(manager.merge(typed[0], typed[1], typed[2]), ran);
    QCOMPARE(manager.names(), expected);
    QCOMPARE(f.storedNames(), expected);
    const QString target = typed[2].trimmed();
    // On success both merged entries take the trimmed target, while the 其他 entry keeps its
    // category.
    QCOMPARE(f.entryCategories(3), ran ? (QStringList { target, target, u"其他"_s }) : categories);
}

void TestCategoryManager::deleteLeavesEntriesUncategorised()
{
    Fixture f;
    CategoryManager manager = f.manager({ u"甲"_s, u"O'Brien"_s });
    f.addEntries({ u"O'Brien"_s, u"甲"_s, u"外"_s });

    // The name is trimmed before removal. Removing the unlisted 外 still succeeds and clears its
    // entry's category, but a blank name is refused.
    QVERIFY(manager.remove(u" O'Brien "_s));
    QVERIFY(manager.remove(u"外"_s));
    QVERIFY(!manager.remove(u"  "_s));
    QCOMPARE(f.storedNames(), QStringList { u"甲"_s });
    QCOMPARE(f.entryCategories(3), (QStringList { QString(), u"甲"_s, QString() }));
    const auto uncategorised
        = f.store().listEntries(EntryList::uncategorised(SortOrder::Ascending));
    QCOMPARE(uncategorised->size(), 2);
    // Two saves are counted for the two successful removals.
    QCOMPARE(f.saves, 2);
}

void TestCategoryManager::moves_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("row");
    QTest::addColumn<std::optional<int>>("movedTo");
    QTest::addColumn<QStringList>("expected");

    const QStringList abc { u"甲"_s, u"乙"_s, u"丙"_s };
    // Moving the first row up, the last row down, or no row (-1) returns nullopt; a middle row
    // returns its new row.
    QTest::newRow("first up") << true << 0 << std::optional<int>() << abc;
    QTest::newRow("last down") << false << 2 << std::optional<int>() << abc;
    QTest::newRow("none selected") << true << -1 << std::optional<int>() << abc;
    QTest::newRow("middle up") << true << 1 << std::optional<int>(0)
                               << QStringList { u"乙"_s, u"甲"_s, u"丙"_s };
    QTest::newRow("middle down") << false << 1 << std::optional<int>(2)
                                 << QStringList { u"甲"_s, u"丙"_s, u"乙"_s };
}

void TestCategoryManager::moves()
{
    QFETCH(bool, up);
    QFETCH(int, row);
    QFETCH(std::optional<int>, movedTo);
    QFETCH(QStringList, expected);
    Fixture f;
    CategoryManager manager = f.manager({ u"甲"_s, u"乙"_s, u"丙"_s });

    QCOMPARE(up ? manager.moveUp(row) : manager.moveDown(row), movedTo);
    QCOMPARE(manager.names(), expected);
    // A move changes only the manager's list, and the store changes once saveCategoryList runs.
    QCOMPARE(f.storedNames(), (QStringList { u"甲"_s, u"乙"_s, u"丙"_s }));
    QVERIFY(manager.saveCategoryList());
    QCOMPARE(f.storedNames(), expected);
}

void TestCategoryManager::failedSaveChangesNothing()
{
    Fixture f;
    CategoryManager full = f.manager(numberedNames(20));
    f.addEntries({ u"外"_s });
    // Renaming the unlisted 外 while 20 names are listed would add a 21st, so it is refused with
    // this message and neither the list nor the entry changes.
    QVERIFY(!full.rename(u"外"_s, u"新"_s));
    QCOMPARE(f.prompter.messages(), QStringList { u"分类数目最多为20个"_s });
    QCOMPARE(full.names(), numberedNames(20));
    QCOMPARE(f.entryCategories(1), QStringList { u"外"_s });

    f.prompter.clear();
    // Rewrites the stored list to 外 and 乙 on the same diary, after the refused rename.
    CategoryManager manager = f.manager({ u"外"_s, u"乙"_s });
    f.refuseEntryChanges();
    QVERIFY(!manager.merge(u"外"_s, u"乙"_s, u"丙"_s));
    QCOMPARE(f.prompter.messages().size(), 1);
    // The store's refusal for the diary, in the program's words rather than the engine's.
    const QString message = f.prompter.messages().first();
    // The message has to name the database path in native separators and must not carry the
    // trigger's own text.
    QVERIFY2(message.contains(QDir::toNativeSeparators(f.folder.paths().database()))
            && !message.contains(u"refused"_s),
        qPrintable(message));
    QCOMPARE(manager.names(), (QStringList { u"外"_s, u"乙"_s }));
    QCOMPARE(f.storedNames(), (QStringList { u"外"_s, u"乙"_s }));
    QCOMPARE(f.entryCategories(1), QStringList { u"外"_s });
    // Neither refused change counted as a save.
    QCOMPARE(f.saves, 0);

    Sqlite::Connection connection;
    QVERIFY(connection.open(f.folder.paths().database(), DatabaseKey::builtIn(), false));
    // Emptying table book4 makes showFor return null, with a second message naming that table.
    QVERIFY(connection.execute("DELETE FROM book4"));
    QWidget owner;
    QVERIFY(!CategoryManagerDialog::showFor({ f.store(), f.prompter, {} }, owner));
    QCOMPARE(f.prompter.messages().size(), 2);
    QVERIFY(f.prompter.messages().last().contains(u"book4"_s));
}

void TestCategoryManager::savingFromTheReaderRelabelsIt()
{
    Fixture f;
    QVERIFY(f.store().writeCategories(numberedNames(5)).ok());
    ReaderWindow &reader = ReaderLauncher::showReader(f.context);
    // Clicking Label14 opens the dialog modally over the reader and records it as the context's
    // categoryManager.
    child<ClickableLabel>(reader, u"Label14"_s).click();
    auto *dialog = qobject_cast<CategoryManagerDialog *>(f.context.windows().categoryManager);
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->parentWidget(), &reader);
    QCOMPARE(dialog->windowTitle(), u"分类"_s);

    for (const QString &name : { u"类4"_s, u"类5"_s }) {
        // Text7 with Command4 removes the typed name, so 类4 and 类5 go.
        type(*dialog, u"Text7"_s, name);
        press(*dialog, u"Command4"_s);
    }
    // QStringList(17) is 17 empty strings, so the stored list keeps all 20 slots.
    QCOMPARE(*f.store().readCategories(), numberedNames(3) + QStringList(17));
    for (int label = 0; label < 20; ++label) {
        const QString name = u"Label15(%1)"_s.arg(label);
        // Each of the reader's 20 Label15 labels takes the name in its slot; value() gives an
        // empty string past the third.
        QCOMPARE(child<QLabel>(reader, name).text(), numberedNames(3).value(label));
    }
}

void TestCategoryManager::writerBoxFollowsTheList()
{
    Fixture f;
    QVERIFY(f.store().writeCategories({ u"甲"_s }).ok());
    WriterWindow &writer = WriterLauncher::showWriter(f.context, WriterMode::New);
    // Command28 opens the same dialog, this time parented to the writer.
    child<QPushButton>(writer, u"Command28"_s).click();
    auto *dialog = qobject_cast<CategoryManagerDialog *>(f.context.windows().categoryManager);
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), &writer);

    // Command1 adds the name in Text1, trimmed from " It's " to "It's". The box is then cleared,
    // the writer's Combo4 gains the name, and the list selects it.
    type(*dialog, u"Text1"_s, u" It's "_s);
    press(*dialog, u"Command1"_s);
    QCOMPARE(child<QLineEdit>(*dialog, u"Text1"_s).text(), QString());
    const QComboBox &box = child<QComboBox>(writer, u"Combo4"_s);
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    QVERIFY(items.contains(u"It's"_s));
    QCOMPARE(child<QListWidget>(*dialog, u"List1"_s).currentItem()->text(), u"It's"_s);
}

void TestCategoryManager::clicksFillTheBoxesInTurn()
{
    Fixture f;
    QVERIFY(f.store().writeCategories({ u"甲"_s, u"乙"_s, u"丙"_s }).ok());
    f.addEntries({ u"甲"_s, u"丙"_s });
    QWidget owner;
    CategoryManagerDialog *dialog
        = CategoryManagerDialog::showFor({ f.store(), f.prompter, {} }, owner);
    QVERIFY(dialog);
    QListWidget &list = child<QListWidget>(*dialog, u"List1"_s);
    // Clicks the centre of the row's rectangle on the viewport, as a user's click would land.
    const auto click = [&](int row) {
        const QRect place = list.visualItemRect(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
    };
    const auto text = [&](const QString &box) { return child<QLineEdit>(*dialog, box).text(); };

    // Successive clicks fill Text4 and then Text5, while Text2 and Text7 take the latest clicked
    // name.
    click(0);
    click(2);
    QCOMPARE(text(u"Text4"_s), u"甲"_s);
    QCOMPARE(text(u"Text5"_s), u"丙"_s);
    QCOMPARE(text(u"Text2"_s), u"丙"_s);
    QCOMPARE(text(u"Text7"_s), u"丙"_s);

    press(*dialog, u"Command5"_s);
    // Command5 leaves row 1 current.
    QCOMPARE(list.currentRow(), 1);
    type(*dialog, u"Text6"_s, u"丁"_s);
    // Command3 merges the names in Text4 and Text5 into the one in Text6: 甲 and 丙 become 丁, both
    // entries move to it, and every box is cleared.
    press(*dialog, u"Command3"_s);
    for (const QString &box : { u"Text2"_s, u"Text4"_s, u"Text5"_s, u"Text6"_s, u"Text7"_s })
        QCOMPARE(text(box), QString());
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(1)->text(), u"丁"_s);
    QCOMPARE(f.entryCategories(2), (QStringList { u"丁"_s, u"丁"_s }));
    // After the boxes are cleared, the next click starts again at Text4.
    click(0);
    QCOMPARE(text(u"Text4"_s), u"乙"_s);
}

QTEST_MAIN(TestCategoryManager)
#include "tst_CategoryManager.moc"
