/*
 * Qt Test cases that drive ReaderWindow, the diary reader, the way a user would: left and right
 * mouse clicks on named labels, keys, and text typed into the search box. A Fixture builds the
 * services the window's constructor takes: a temporary app folder, a settings file, a DiaryStore,
 * a scripted prompter, a recording sound player and a fixed clock. The tests then read back the
 * contents lines, the red-marked labels, the body text, the sounds played and the prompter's
 * messages. Each test makes its own Fixture, so no diary or window carries over from one test to
 * the next. The calendar, YearFigures and YearPage cases use the same fixture. The last case
 * builds a full AppContext to check that a sort-order change restarts the reader.
 */
#include "app/AppContext.h"
#include "app/ReaderLauncher.h"
#include "appearance/ClickableLabel.h"
#include "appearance/Contrast.h"
#include "appearance/Skin.h"
#include "format/Rtf.h"
#include "platform/RichTextBox.h"
#include "reader/CalendarDay.h"
#include "reader/LunarCalendar.h"
#include "reader/Marking.h"
#include "reader/ReaderWindow.h"
#include "reader/YearFigures.h"
#include "reader/YearPage.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"
#include "support/FakeSecretStore.h"
#include "support/FixedClock.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempAppFolder.h"
#include "support/TestPictures.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What one contents line of the list shows: "2026年01月05日" + leader + "第5篇".
QString dateOf(int day)
{
    // Day 1 is 1 January 2026 and each further day adds one, so day 33 gives 2 February 2026 and
    // the text "2026年02月02日". Every result has the same length, which is why the tests can cut any
    // caption with dateOf(1).size().
    return QDate(2026, 1, 1).addDays(day - 1).toString(u"yyyy年MM月dd日"_s);
}

QString titleOf(int day)
{
    // Each entry made by addEntries uses this both as its title and, through rtfOf, as its body,
    // so bodyText() and the caption's title part can be compared with one value.
    return u"第%1篇"_s.arg(day);
}

QString keyOf(int day)
{
    // The key has the same date as dateOf plus a fixed 120000 time part, matching the "12:00:00"
    // time the fixture stores. Day 5 gives "20260105120000", the value markedEntryKey() is
    // compared with.
    return QDate(2026, 1, 1).addDays(day - 1).toString(u"yyyyMMdd120000"_s);
}

QByteArray rtfOf(const QString &text)
{
    // The body goes through a QTextDocument and Rtf::write, so it is stored in the RTF form the
    // reader loads, and bodyText() gives back the plain text that went in.
    QTextDocument document;
    document.setPlainText(text);
    return Rtf::write(document);
}

// A fresh application folder, a diary and a reader over them for one test case.
class Fixture
{
public:
    // The store opens on the database path of the temporary folder with the built-in key. This
    // works because folder is declared before store, so it is built first. reader is declared
    // last, so it is destroyed before the store and the services it was given.
    Fixture()
        : store(folder.paths().database(), DatabaseKey::builtIn())
    { }

    // A background skin of one colour, chosen in the settings file.
    void useBackground(const QColor &colour)
    {
        // 980 by 635 is the size startsOnFrequentListWithItsFirstEntry expects of the window. A
        // single-colour image makes any pixel the test reads, such as (400, 300), equal to the
        // chosen colour.
        QImage skin(980, 635, QImage::Format_RGB32);
        skin.fill(colour);
        // The skin folder has to exist before the save. The format is named as "PNG" because the
        // .Bskin suffix says nothing about the image type to QImage.
        QVERIFY(QDir().mkpath(folder.paths().skinFolder()));
        QVERIFY(skin.save(folder.paths().skin(u"纸.Bskin"_s), "PNG"));
        // The setting names the skin file just saved. The tests call this before open(), and the
        // window opened afterwards shows the colour.
        QVERIFY(SettingsFile(folder.paths().settings())
                    .write(SettingsCatalogue::Section::skin, SettingsCatalogue::Key::background,
                        u"纸.Bskin"_s));
    }

    // Entries for days 1..count of 2026, one a day at noon, all marked 常用 unless said.
    void addEntries(
        int count, const QString &category = QString(), const QString &frequent = u"1"_s)
    {
        // With a count of 0 nothing is added. Leaving frequent at "1" puts every entry in 常用, the
        // list the reader opens on, so tests see them without picking a filter.
        for (int day = 1; day <= count; ++day)
            addEntry(day, titleOf(day), category, frequent);
    }

    // An entry on the date, its title the date in ISO form.
    void addEntryOn(const QDate &date, const QString &body = u"平常的一天"_s)
    {
        // The fields go in the same order as in addEntry: body, date text, time, weather, title,
        // key, category, frequent. The title is the ISO date, so onThisDay can compare listed
        // titles with strings like "2023-01-22". Two entries on one date get the same key, as
        // calendarMonth needs, and the insert is still expected to succeed.
        const EntryRecord entry { rtfOf(body), date.toString(u"yyyy年MM月dd日"_s), u"12:00:00"_s,
            u"晴"_s, date.toString(Qt::ISODate), date.toString(u"yyyyMMdd120000"_s), QString(),
            u"1"_s };
        QVERIFY(store.insertEntry(entry).ok());
    }

    void addEntry(int day, const QString &title, const QString &category = QString(),
        const QString &frequent = u"1"_s, const QByteArray &body = QByteArray())
    {
        // An empty body falls back to the RTF of the title. A given body is stored as it is, byte
        // for byte, which lets damagedBodyStillShows store broken RTF.
        const EntryRecord entry { body.isEmpty() ? rtfOf(title) : body, dateOf(day), u"12:00:00"_s,
            u"晴"_s, title, keyOf(day), category, frequent };
        QVERIFY(store.insertEntry(entry).ok());
    }

    ReaderWindow &open(SortOrder order = SortOrder::Ascending)
    {
        // reset evaluates the new window first and only then deletes any earlier one, so a second
        // open() briefly has two readers. Every test calls open() at most once.
        reader.reset(
            new ReaderWindow({ folder.paths(), settings, store, prompter, sound, clock, order }));
        return *reader;
    }

    ClickableLabel &label(const QString &name) const
    {
        // Labels are found by object name anywhere under the reader. Q_ASSERT stops a debug build
        // when a test names a label the window lacks.
        auto *found = reader->findChild<ClickableLabel *>(name);
        Q_ASSERT(found);
        return *found;
    }
    // The 25 contents lines are named my(0) to my(24), top to bottom.
    ClickableLabel &line(int index) const { return label(u"my(%1)"_s.arg(index)); }
    // ClickableLabel is found here through QLabel too, so this reads contents lines, filters and
    // plain captions alike.
    QString text(const QString &name) const { return reader->findChild<QLabel *>(name)->text(); }

    // QTest clicks the centre of the label with the left button, so the label's own mouse handling
    // runs as it would for a user.
    void click(const QString &name) const { QTest::mouseClick(&label(name), Qt::LeftButton); }

    QStringList captions() const
    {
        QStringList shown;
        // Empty lines are skipped, so a list of three entries gives exactly three captions, and
        // the result never tells which of the 25 lines they were on.
        for (int index = 0; index < 25; ++index) {
            if (!line(index).text().isEmpty())
                shown.append(line(index).text());
        }
        return shown;
    }

    // The red lines and labels by name: the reading position as a user sees it.
    QStringList marked() const
    {
        QStringList names;
        // Marking::isMarked decides which labels count as red. The names are sorted so the
        // comparison does not depend on child order: "Label9(0)" sorts before "my(0)" because 'L'
        // comes before 'm'.
        for (const QLabel *found : reader->findChildren<QLabel *>()) {
            if (Marking::isMarked(*found))
                names.append(found->objectName());
        }
        names.sort();
        return names;
    }

    QString bodyText() const { return reader->pageBody().toPlainText(); }

    // The contents lines a screen reader finds, by role and name.
    QStringList offeredLines() const
    {
        QStringList offered;
        for (int index = 0; index < 25; ++index) {
            // Each line's accessible interface is asked for its state. Lines reported invisible
            // are left out, so the result is what a screen reader could reach.
            const QAccessibleInterface *found = QAccessible::queryAccessibleInterface(&line(index));
            // The role is written in front of the name, so a line that is found but is no button
            // makes the comparison fail with "other ".
            if (!found->state().invisible)
                offered.append((found->role() == QAccessible::Button ? u"button "_s : u"other "_s)
                    + found->text(QAccessible::Name));
        }
        return offered;
    }

    TempAppFolder folder;
    SettingsFile settings { folder.paths().settings() };
    ScriptedPrompter prompter;
    RecordingSoundPlayer sound;
    // 1 March 2026 at 9:00 is the "today" the calendar and 那年今日 tests rely on. onThisDay moves the
    // clock with set() before opening.
    FixedClock clock { QDateTime(QDate(2026, 3, 1), QTime(9, 0)) };
    DiaryStore store;
    std::unique_ptr<ReaderWindow> reader;
};

QString leader()
{
    // Twenty dots is the leader used when the settings file names none.
    // leaderTextComesFromTheSettings shows that a setting replaces it.
    return QString(20, u'.');
}

} // namespace

// QtTest runs each private slot as one test case. A slot ending in _data supplies the rows for the
// slot of the same name without the suffix.
class TestReaderWindow : public QObject
{
    Q_OBJECT

private slots:
    void startsOnFrequentListWithItsFirstEntry();
    void contentsShowTheFirst25InOrder_data();
    void contentsShowTheFirst25InOrder();
    void entryLabelsStopAtTheEndsSilently();
    void entryLabelsStepAndClicksSetThePageNumber();
    void emptyLineAndRightButtonChangeNothing();
    void onlyLinesWithEntriesAreOffered();
    void pressesOnTheReader_data();
    void pressesOnTheReader();
    void leaderTextComesFromTheSettings();
    void filtersSelectTheirEntries();
    void categoryLabels();
    void search_data();
    void search();
    void blankSearchChangesNothing();
    void searchEverywhere();
    void enterRunsTheLastSearch();
    void emptyListWithoutNoticeShowsNothing();
    void fullTextShowsTheFirstMark();
    void controlCharactersInTheWord_data();
    void controlCharactersInTheWord();
    void longWordIsCutAtTheBox();
    void onThisDay_data();
    void onThisDay();
    void calendarMonth_data();
    void calendarMonth();
    void calendarTurnsAndJumps();
    void calendarDayListsItsEntries();
    void calendarByKeyboard();
    void yearFigures_data();
    void yearFigures();
    void yearAtAGlance();
    void contentsPagesReachTheWholeList();
    void entryLabelsCrossContentsPages();
    void failingDiaryIsToldOnce();
    void skinFromTheSettings();
    void emptyNoticeReadsOnAnyPaper_data();
    void emptyNoticeReadsOnAnyPaper();
    void damagedBodyStillShows();
    void leavingTheWindow();
    void menusAreAskedForBySignal();
    void orderCommandStoresOrderAndRestarts();
};

void TestReaderWindow::startsOnFrequentListWithItsFirstEntry()
{
    Fixture f;
    f.addEntries(3);
    // The empty middle name checks that a blank category leaves its label empty rather than
    // shifting the following names up.
    QVERIFY(f.store.writeCategories({ u"生活"_s, QString(), u"工作"_s }).ok());
    ReaderWindow &reader = f.open();

    // The reader keeps the object name Form3 and a fixed size equal to the skin image's.
    QCOMPARE(reader.objectName(), u"Form3"_s);
    QCOMPARE(reader.size(), QSize(980, 635));
    const QList<std::pair<QString, QString>> captions { { u"Label1"_s, u"目录"_s },
        { u"Label2"_s, u"搜索"_s }, { u"Label9(0)"_s, u"常用"_s }, { u"Label9(1)"_s, u"全部"_s },
        { u"Label9(2)"_s, u"未分类"_s }, { u"Label14"_s, u"分类"_s }, { u"Label13"_s, u"菜单"_s },
        { u"Label11"_s, u"下一页"_s }, { u"Label10"_s, u"上一页"_s }, { u"Label6"_s, u"下一页"_s },
        { u"Label5"_s, u"上一页"_s }, { u"Label4"_s, u"1"_s }, { u"Label12"_s, u"1"_s },
        { u"Label15(0)"_s, u"生活"_s }, { u"Label15(1)"_s, QString() },
        { u"Label15(2)"_s, u"工作"_s }, { u"Label15(19)"_s, QString() } };
    // Label15(19) being empty shows that the category labels reach at least index 19, with the
    // ones past the stored names left blank.
    for (const auto &[name, caption] : captions)
        QCOMPARE(f.text(name), caption);
    QCOMPARE(f.line(0).geometry(), QRect(32, 88, 353, 17));
    QCOMPARE(f.line(24).geometry(), QRect(32, 88 + 17 * 24, 353, 17));

    QCOMPARE(f.captions(),
        QStringList({ dateOf(1) + leader() + titleOf(1), dateOf(2) + leader() + titleOf(2),
            dateOf(3) + leader() + titleOf(3) }));
    // On opening, the 常用 filter and the first line are red, and the first entry is current.
    QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(0)"_s }));
    QCOMPARE(reader.markedEntryKey(), keyOf(1));
    // The date line is built by entryDateLine from the entry's date and time, and it includes the
    // lunar date marked 农历.
    QCOMPARE(f.text(u"Label7"_s), entryDateLine(dateOf(1) + u" 12:00:00"_s));
    QVERIFY(f.text(u"Label7"_s).contains(u"农历"_s));
    QCOMPARE(f.text(u"Label8"_s), u"晴"_s);
    QCOMPARE(f.bodyText(), titleOf(1));
    QVERIFY(reader.pageBody().isReadOnly());
    // The search box's base colour is compared with the page colour read at
    // Skin::readerColourPoint, so the box blends into the page.
    const QColor page = reader.pageColour(Skin::readerColourPoint);
    QCOMPARE(reader.findChild<QLineEdit *>(u"Text1"_s)->palette().color(QPalette::Base), page);
    // Opening plays no sound and shows no message.
    QVERIFY(f.sound.played().isEmpty());
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestReaderWindow::contentsShowTheFirst25InOrder_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<SortOrder>("order");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("step");

    // With 30 entries ascending, lines show days 1 to 25. With 40 entries descending, they show
    // days 40 down to 16.
    QTest::newRow("30 ascending") << 30 << SortOrder::Ascending << 1 << 1;
    QTest::newRow("40 descending: the newest first") << 40 << SortOrder::Descending << 40 << -1;
    QTest::newRow("40 ascending: the oldest first") << 40 << SortOrder::Ascending << 1 << 1;
}

void TestReaderWindow::contentsShowTheFirst25InOrder()
{
    QFETCH(int, entries);
    QFETCH(SortOrder, order);
    QFETCH(int, firstDay);
    QFETCH(int, step);
    Fixture f;
    f.addEntries(entries);
    f.open(order);
    // 全部 lists every entry whatever its 常用 value, and that filter becomes the red one.
    f.click(u"Label9(1)"_s);

    QStringList expected;
    for (int line = 0; line < 25; ++line)
        expected.append(
            dateOf(firstDay + step * line) + leader() + titleOf(firstDay + step * line));
    QCOMPARE(f.captions(), expected);

    // The 25th entry by "下一页" 24 times from line 1.
    for (int press = 0; press < 24; ++press)
        f.click(u"Label11"_s);
    // Each 下一页 press moves the red line down by one, so 24 presses from my(0) end on my(24), and
    // Label12 shows the entry number 25.
    QCOMPARE(f.marked(), QStringList({ u"Label9(1)"_s, u"my(24)"_s }));
    QCOMPARE(f.text(u"Label12"_s), u"25"_s);
    QCOMPARE(f.bodyText(), titleOf(firstDay + step * 24));
    // Every successful step plays the folder's sound once, so 24 steps give 24 sounds.
    QCOMPARE(f.sound.played().size(), 24);
    QCOMPARE(f.sound.played().constFirst(), f.folder.paths().sound());
    // The press effect is over once the step is.
    const QFont font = f.label(u"Label11"_s).font();
    // After the click has been handled, the label is back to 9 points with neither bold nor
    // italic.
    QCOMPARE(font.pointSize(), 9);
    QVERIFY(!font.bold() && !font.italic());
}

void TestReaderWindow::entryLabelsStopAtTheEndsSilently()
{
    Fixture f;
    f.addEntries(10);
    f.open();

    // 上一页 on the first entry keeps entry 1 current and plays nothing.
    f.click(u"Label10"_s);
    QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(0)"_s }));
    QCOMPARE(f.text(u"Label12"_s), u"1"_s);

    // With 10 entries there is only one contents page, so turning it either way leaves Label4 at
    // 1.
    f.click(u"Label5"_s);
    f.click(u"Label6"_s);
    QCOMPARE(f.text(u"Label4"_s), u"1"_s);
    QVERIFY(f.sound.played().isEmpty());

    // Clicking a line plays a sound, so the recorder is cleared to see that the refused step past
    // the last entry plays none.
    f.click(u"my(9)"_s);
    f.sound.clear();
    f.click(u"Label11"_s);
    QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(9)"_s }));
    QCOMPARE(f.text(u"Label12"_s), u"10"_s);
    QCOMPARE(f.bodyText(), titleOf(10));
    QVERIFY(f.sound.played().isEmpty());
}

void TestReaderWindow::entryLabelsStepAndClicksSetThePageNumber()
{
    Fixture f;
    f.addEntries(20);
    f.open();

    // A click on my(16) makes entry 17 current. 上一页 then moves to entry 16 on my(15).
    f.click(u"my(16)"_s);
    QCOMPARE(f.text(u"Label12"_s), u"17"_s);
    f.click(u"Label10"_s);
    QCOMPARE(f.text(u"Label12"_s), u"16"_s);
    QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(15)"_s }));
    QCOMPARE(f.bodyText(), titleOf(16));

    f.click(u"my(6)"_s);
    QCOMPARE(f.text(u"Label12"_s), u"7"_s);
    QCOMPARE(f.bodyText(), titleOf(7));
    // Three sounds: two line clicks and one step.
    QCOMPARE(f.sound.played().size(), 3);
}

void TestReaderWindow::emptyLineAndRightButtonChangeNothing()
{
    Fixture f;
    f.addEntries(5);
    ReaderWindow &reader = f.open();
    QSignalSpy entryMenu(&reader, &ReaderWindow::entryMenuRequested);

    QTest::mouseClick(&f.line(10), Qt::LeftButton);
    // A right click asks for the entry menu once but leaves the red line and the body on entry 1.
    QTest::mouseClick(&f.line(3), Qt::RightButton);
    QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(0)"_s }));
    QCOMPARE(f.text(u"Label12"_s), u"1"_s);
    QCOMPARE(f.bodyText(), titleOf(1));
    QVERIFY(f.sound.played().isEmpty());
    QCOMPARE(entryMenu.size(), 1);
}

void TestReaderWindow::onlyLinesWithEntriesAreOffered()
{
    Fixture f;
    f.addEntries(3);
    ReaderWindow &reader = f.open();
    // The window is shown and exposed so the accessible state reflects real visibility.
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    QCOMPARE(f.offeredLines(),
        QStringList({ u"button "_s + dateOf(1) + leader() + titleOf(1),
            u"button "_s + dateOf(2) + leader() + titleOf(2),
            u"button "_s + dateOf(3) + leader() + titleOf(3) }));

    // A shorter list takes the lines it no longer fills away again.
    reader.findChild<QLineEdit *>(u"Text1"_s)->setText(titleOf(2));
    // A search for "第2篇" leaves one entry, and the two lines it empties are no longer offered.
    f.click(u"Label2"_s);
    QCOMPARE(f.offeredLines(), QStringList({ u"button "_s + dateOf(2) + leader() + titleOf(2) }));
}

void TestReaderWindow::pressesOnTheReader_data()
{
    // pressedOn is a widget's object name. control says whether the press belongs to that widget
    // (true) or drags the window (false).
    QTest::addColumn<QString>("pressedOn");
    QTest::addColumn<bool>("control");
    // A text that does something when clicked is a control and keeps its presses; a contents
    // line stays one when empty, for its right button's entry menu. Any other text is print on
    // the page: a drag there moves the window, as one on the bare page does.
    QTest::newRow("date line") << u"Label7"_s << false;
    QTest::newRow("weather") << u"Label8"_s << false;
    QTest::newRow("heading") << u"Label1"_s << false;
    QTest::newRow("entry number") << u"Label12"_s << false;
    QTest::newRow("contents page number") << u"Label4"_s << false;
    // A contents line with an entry and one without (my(5) of three entries) are both controls, so
    // a drag on either leaves the window where it is.
    QTest::newRow("contents line") << u"my(0)"_s << true;
    QTest::newRow("contents line without an entry") << u"my(5)"_s << true;
    QTest::newRow("filter") << u"Label9(1)"_s << true;
    QTest::newRow("category") << u"Label15(0)"_s << true;
    QTest::newRow("next entry") << u"Label11"_s << true;
    QTest::newRow("menu") << u"Label13"_s << true;
}

void TestReaderWindow::pressesOnTheReader()
{
    QFETCH(QString, pressedOn);
    QFETCH(bool, control);
    Fixture f;
    // Every entry is given category 生活 and the category list is written, so Label15(0) has a
    // caption and acts as a control.
    f.addEntries(3, u"生活"_s);
    QVERIFY(f.store.writeCategories({ u"生活"_s }).ok());
    ReaderWindow &reader = f.open();
    // A known starting position makes the expected drag target exact.
    reader.move(100, 80);
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));

    // Through the window, as the window system delivers a press to whatever is under the pointer.
    const QPoint at = reader.findChild<QWidget *>(pressedOn)->geometry().center();
    QWindow *window = reader.windowHandle();
    const auto pressAndMove = [window, at](const QPoint &by) {
        // The screen point is taken before the press, since a drag moves the window and the same
        // screen point gets different window coordinates afterwards.
        const QPoint pointer = window->mapToGlobal(at + by);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + by);
        // Released where the pointer is, wherever the window has gone meanwhile.
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(pointer));
    };
    // A click whose hand shook a little is no drag.
    pressAndMove(QPoint(2, 1));
    // A move of (2, 1) stays under the drag distance, so the window does not move even on print.
    QCOMPARE(reader.pos(), QPoint(100, 80));
    pressAndMove(QPoint(40, 25));
    // A drag on print moves the window by the pointer's offset: (100 + 40, 80 + 25) = (140, 105).
    // A control keeps the window at (100, 80).
    QCOMPARE(reader.pos(), control ? QPoint(100, 80) : QPoint(140, 105));
}

void TestReaderWindow::leaderTextComesFromTheSettings()
{
    Fixture f;
    // The leader setting is written before the reader opens, in the contents section.
    QVERIFY(
        SettingsFile(f.folder.paths().settings())
            .write(SettingsCatalogue::Section::contents, SettingsCatalogue::Key::leader, u"--"_s));
    f.addEntry(1, u"春天"_s);
    f.open();
    QCOMPARE(f.line(0).text(), dateOf(1) + u"--春天"_s);
}

void TestReaderWindow::filtersSelectTheirEntries()
{
    Fixture f;
    // Entry 1 has no category and is not frequent. Entry 2 is frequent and in 生活. Entry 3's
    // frequent value " 1" has a leading blank.
    f.addEntry(1, u"无类"_s, QString(), u"0"_s);
    f.addEntry(2, u"常用的"_s, u"生活"_s, u"1"_s);
    f.addEntry(3, u"不算常用"_s, u"生活"_s, u" 1"_s);
    f.open();

    // Only entry 2 is in 常用, so the frequent value has to be exactly "1": " 1" does not count.
    QCOMPARE(f.captions(), QStringList({ dateOf(2) + leader() + u"常用的"_s }));
    // 未分类 lists only the entry without a category, and becomes the red filter.
    f.click(u"Label9(2)"_s);
    QCOMPARE(f.captions(), QStringList({ dateOf(1) + leader() + u"无类"_s }));
    QCOMPARE(f.marked(), QStringList({ u"Label9(2)"_s, u"my(0)"_s }));
    f.click(u"Label9(1)"_s);
    QCOMPARE(f.captions().size(), 3);
    QCOMPARE(f.marked(), QStringList({ u"Label9(1)"_s, u"my(0)"_s }));
    // Switching filters plays no sound, unlike stepping or clicking a line.
    QVERIFY(f.sound.played().isEmpty());
}

void TestReaderWindow::categoryLabels()
{
    Fixture f;
    f.addEntry(1, u"无类"_s);
    f.addEntry(2, u"工作一"_s, u"工作"_s);
    f.addEntry(3, u"生活一"_s, u"生活"_s);
    QVERIFY(f.store.writeCategories({ u"工作"_s, QString(), u"生活"_s }).ok());
    f.open();

    // The third category label is 生活, which lists entry 3 alone, marks that label and shows its
    // body.
    f.click(u"Label15(2)"_s);
    QCOMPARE(f.captions(), QStringList({ dateOf(3) + leader() + u"生活一"_s }));
    QCOMPARE(f.marked(), QStringList({ u"Label15(2)"_s, u"my(0)"_s }));
    QCOMPARE(f.bodyText(), u"生活一"_s);

    // An empty category label only takes the red mark off the filters.
    f.click(u"Label9(1)"_s);
    f.click(u"my(1)"_s);
    f.click(u"Label15(1)"_s);
    QCOMPARE(f.marked(), QStringList({ u"my(1)"_s }));
    QCOMPARE(f.captions().size(), 3);
    // The list, the current line and the entry number 2 stay as they were.
    QCOMPARE(f.text(u"Label12"_s), u"2"_s);
}

void TestReaderWindow::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");

    // Blanks around the word are dropped, leaving 雨, which is found in the titles of entries 1 and
    // 3.
    QTest::newRow("blanks around a word") << u"  雨 "_s << QStringList({ u"下雨了"_s, u"雨后"_s });
    QTest::newRow("apostrophe") << u"it's"_s << QStringList({ u"it's me"_s });
    // Entry 33 (2 February 2026) is not frequent, yet "2026年02" finds it by its date text, so a
    // search covers the whole diary and not just the list shown.
    QTest::newRow("year and month") << u"2026年02"_s << QStringList({ u"二月"_s });
    QTest::newRow("a percent sign is a letter") << u"%"_s << QStringList({ u"100%"_s });
    QTest::newRow("nothing found") << u"雪"_s << QStringList();
}

void TestReaderWindow::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, titles);
    Fixture f;
    f.addEntry(1, u"下雨了"_s);
    f.addEntry(2, u"it's me"_s);
    f.addEntry(3, u"雨后"_s);
    f.addEntry(4, u"100%"_s);
    f.addEntry(33, u"二月"_s, QString(), u"0"_s);
    ReaderWindow &reader = f.open();
    // The second line is made current first, so the not-found case can show that the body still
    // shows "it's me". The sound of that click is then cleared.
    f.click(u"my(1)"_s);
    f.sound.clear();

    reader.findChild<QLineEdit *>(u"Text1"_s)->setText(text);
    f.click(u"Label2"_s);

    QStringList shown;
    for (const QString &caption : f.captions())
        shown.append(caption.mid(dateOf(1).size() + leader().size()));
    QCOMPARE(shown, titles);
    // A search plays one sound, found or not, and always resets the entry number to 1.
    QCOMPARE(f.sound.played().size(), 1);
    QCOMPARE(f.text(u"Label12"_s), u"1"_s);
    QVERIFY(f.prompter.messages().isEmpty());
    if (titles.isEmpty()) {
        // The entry page keeps what it showed, and no entry is current.
        QVERIFY(f.marked().isEmpty());
        QCOMPARE(f.bodyText(), u"it's me"_s);
    } else {
        QCOMPARE(f.marked(), QStringList({ u"my(0)"_s }));
        // With results, the first line is red and its entry is shown.
        QCOMPARE(f.bodyText(), titles.constFirst());
    }
}

void TestReaderWindow::searchEverywhere()
{
    Fixture f;
    f.addEntry(1, u"元旦"_s, QString(), u"1"_s, rtfOf(u"去西湖散步。西湖的雪。"_s));
    f.addEntry(2, u"西湖"_s, QString(), u"1"_s, rtfOf(u"在家读书"_s));
    f.addEntry(3, u"读书"_s, QString(), u"1"_s, rtfOf(u"Hangzhou 的西湖"_s));
    ReaderWindow &reader = f.open();
    // Text1 is the search box. Label2 runs 搜索 over dates and titles, and Label3 runs 全文.
    auto *box = reader.findChild<QLineEdit *>(u"Text1"_s);
    const auto titles = [&f] {
        QStringList shown;
        for (const QString &caption : f.captions())
            shown.append(caption.mid(dateOf(1).size() + leader().size()));
        return shown;
    };

    // "搜索" keeps to dates and titles.
    box->setText(u" 西湖 "_s);
    f.click(u"Label2"_s);
    QCOMPARE(titles(), QStringList { u"西湖"_s });
    // A title search adds no word marks to the page.
    QVERIFY(reader.pageBody().extraSelections().isEmpty());
    QCOMPARE(reader.searchResult()->kind, EntryList::Kind::Search);

    f.sound.clear();
    // 全文 reuses the word already in the box, trimmed as before, so searchResult()->value is "西湖"
    // without the blanks.
    f.click(u"Label3"_s);
    QCOMPARE(f.text(u"Label3"_s), u"全文"_s);
    // Entry 1 matches by its body, entry 2 by its title and entry 3 by its body, so all three are
    // listed.
    QCOMPARE(titles(), (QStringList { u"元旦"_s, u"西湖"_s, u"读书"_s }));
    QCOMPARE(f.sound.played().size(), 1);
    QCOMPARE(reader.searchResult()->kind, EntryList::Kind::FullText);
    QCOMPARE(reader.searchResult()->value, u"西湖"_s);
    QCOMPARE(f.marked(), QStringList { u"my(0)"_s });
    // Every place of the word in the shown entry is marked, and the marks are not the entry's.
    const QList<QTextEdit::ExtraSelection> marks = reader.pageBody().extraSelections();
    // Entry 1's body holds 西湖 twice, so there are two marks.
    QCOMPARE(marks.size(), 2);
    for (const QTextEdit::ExtraSelection &mark : marks)
        QCOMPARE(mark.cursor.selectedText(), u"西湖"_s);
    // The marks are extra selections laid over the text, so the RTF written from the page's
    // document holds no highlight of them.
    QVERIFY(!Rtf::write(*reader.pageBody().document()).contains("highlight"));
    // Entry 3's body has one 西湖. Entry 2 matched by its title alone, so its body gets no marks.
    f.click(u"my(2)"_s);
    QCOMPARE(reader.pageBody().extraSelections().size(), 1);
    f.click(u"my(1)"_s);
    QVERIFY(reader.pageBody().extraSelections().isEmpty());

    // Matching ignores letter case, and the mark covers the text as the entry spells it.
    box->setText(u"HANGZHOU"_s);
    f.click(u"Label3"_s);
    QCOMPARE(titles(), QStringList { u"读书"_s });
    QCOMPARE(reader.pageBody().extraSelections().constFirst().cursor.selectedText(), u"Hangzhou"_s);

    // Nothing found: the page says so on a line that is no entry; the entry page stays.
    box->setText(u"雷峰塔"_s);
    f.click(u"Label3"_s);
    QVERIFY(f.captions().isEmpty());
    QCOMPARE(
        reader.findChild<QLabel *>(u"contentsNotice"_s)->text(), u"没有找到含有“雷峰塔”的日记"_s);
    QVERIFY(!reader.findChild<QLabel *>(u"contentsNotice"_s)->isHidden());
    QCOMPARE(f.bodyText(), u"Hangzhou 的西湖"_s);
    // After a search that finds nothing, no entry is current, though the page keeps the previous
    // body.
    QVERIFY(reader.markedEntryKey().isEmpty());

    // Another list takes the notice and the marks away, and is no search result.
    f.click(u"Label9(1)"_s);
    // Choosing a filter clears the search result, hides the notice and removes the marks.
    QVERIFY(!reader.searchResult());
    QVERIFY(reader.findChild<QLabel *>(u"contentsNotice"_s)->isHidden());
    QVERIFY(reader.pageBody().extraSelections().isEmpty());

    f.sound.clear();
    box->setText(u"  "_s);
    // A blank word for 全文 does nothing: no sound, and the list of all three stays.
    f.click(u"Label3"_s);
    QVERIFY(f.sound.played().isEmpty());
    QCOMPARE(f.captions().size(), 3);
}

void TestReaderWindow::enterRunsTheLastSearch()
{
    Fixture f;
    f.addEntry(1, u"元旦"_s, QString(), u"1"_s, rtfOf(u"西湖的雪"_s));
    f.addEntry(2, u"西湖"_s, QString(), u"1"_s, rtfOf(u"在家读书"_s));
    ReaderWindow &reader = f.open();
    auto *box = reader.findChild<QLineEdit *>(u"Text1"_s);
    // Return in the box runs whichever of 搜索 and 全文 was clicked last, using the box's new text.
    const auto enter = [box](const QString &word) {
        box->setText(word);
        QTest::keyClick(box, Qt::Key_Return);
    };

    // 搜索 until 全文 is used: dates and titles only.
    enter(u"西湖"_s);
    QCOMPARE(reader.searchResult()->kind, EntryList::Kind::Search);
    QCOMPARE(f.captions().size(), 1);
    // Clicking 全文 here also runs it once with the old word, before Return runs it with 雪.
    f.click(u"Label3"_s);
    enter(u"雪"_s);
    // 雪 is found in entry 1's body only, so the full-text kind is what finds it.
    QCOMPARE(reader.searchResult()->kind, EntryList::Kind::FullText);
    QCOMPARE(reader.searchResult()->value, u"雪"_s);
    QCOMPARE(f.captions().size(), 1);
    // Clicking 搜索 switches Return back to title and date search.
    f.click(u"Label2"_s);
    enter(u"元旦"_s);
    QCOMPARE(reader.searchResult()->kind, EntryList::Kind::Search);
    QCOMPARE(reader.searchResult()->value, u"元旦"_s);
}

// An empty 常用 says nothing, and leaves no blank line where a screen reader would find it.
void TestReaderWindow::emptyListWithoutNoticeShowsNothing()
{
    Fixture f;
    // Even with no entries at all, the fixture's store opens and the reader builds its page.
    ReaderWindow &reader = f.open();
    QVERIFY(f.captions().isEmpty());
    QVERIFY(reader.findChild<QLabel *>(u"contentsNotice"_s)->isHidden());
}

// In an entry longer than the page, the page opens where the word is first found, whichever
// entry of the list it is.
void TestReaderWindow::fullTextShowsTheFirstMark()
{
    Fixture f;
    QString text;
    for (int line = 1; line <= 300; ++line)
        text += line == 150 || line == 300 ? u"西湖的雪\n"_s : u"平常的一天\n"_s;
    f.addEntry(1, u"长"_s, QString(), u"1"_s, rtfOf(text));
    // Entry 2 starts with 80 lines of "湖西", which has the same characters in the other order and
    // is not matched, so its first mark sits lower than entry 1's.
    f.addEntry(2, u"也长"_s, QString(), u"1"_s, rtfOf(u"湖西\n"_s.repeated(80) + text));
    ReaderWindow &reader = f.open();
    // The window is shown so the viewport has a real size to test against.
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    const auto firstMarkAlone = [&reader] {
        const RichTextBox &page = reader.pageBody();
        const QList<QTextEdit::ExtraSelection> marks = page.extraSelections();
        const QRect shown = page.viewport()->rect();
        // True only when there are exactly two marks, the first inside the visible area and the
        // second outside it, so the page has scrolled to the first and not past it.
        return marks.size() == 2 && shown.contains(page.cursorRect(marks[0].cursor))
            && !shown.contains(page.cursorRect(marks[1].cursor));
    };
    reader.findChild<QLineEdit *>(u"Text1"_s)->setText(u"西湖"_s);
    f.click(u"Label3"_s);
    QVERIFY(firstMarkAlone());
    // Switching entries within the results scrolls again, in both directions.
    f.click(u"my(1)"_s);
    QVERIFY(firstMarkAlone());
    f.click(u"my(0)"_s);
    QVERIFY(firstMarkAlone());
}

void TestReaderWindow::controlCharactersInTheWord_data()
{
    QTest::addColumn<QString>("typed");
    // The titles each command lists: with a word of nothing, the list shown before, 常用.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("everywhere");
    const QStringList west { u"西湖"_s };
    const QStringList westEverywhere { u"西湖"_s, u"雪"_s };
    const QStringList frequent { u"西湖"_s, u"西\t湖"_s, u"雪"_s };
    // The _s literal keeps its embedded NUL because the literal's full length is used. The NUL is
    // dropped, leaving 西湖.
    QTest::newRow("NUL") << u"西\0湖"_s << west << westEverywhere;
    // A tab is kept, so only the title written with a tab matches, by either command.
    QTest::newRow("tab, matched as it is")
        << u"西\t湖"_s << QStringList { u"西\t湖"_s } << QStringList { u"西\t湖"_s };
    QTest::newRow("line break") << u"西\n湖"_s << west << westEverywhere;
    // Other C0 controls, DEL and the C1 next-line character are all dropped as well.
    QTest::newRow("other controls") << u"西\x01\x1b湖\x7f\u0085"_s << west << westEverywhere;
    QTest::newRow("mixed, blanks around") << u" \0西湖\r\n\t"_s << west << westEverywhere;
    // When only control characters are typed, the word is empty. Nothing changes, and both
    // commands leave the three-entry 常用 list shown.
    QTest::newRow("controls only") << u"\0\x01\n\x1f"_s << frequent << frequent;
}

// A word is one line of text: a control character is left out, or found as it is where entries
// hold it (the tab), and nothing the word holds makes the diary seem damaged.
void TestReaderWindow::controlCharactersInTheWord()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, everywhere);
    // Each command gets a fresh Fixture, since a search changes the list and the search kind used
    // by the next one.
    for (const QString &command : { u"Label2"_s, u"Label3"_s }) {
        Fixture f;
        f.addEntry(1, u"西湖"_s, QString(), u"1"_s, rtfOf(u"在家读书"_s));
        f.addEntry(2, u"西\t湖"_s, QString(), u"1"_s, rtfOf(u"平常的一天"_s));
        f.addEntry(3, u"雪"_s, QString(), u"1"_s, rtfOf(u"西湖的雪"_s));
        ReaderWindow &reader = f.open();
        reader.findChild<QLineEdit *>(u"Text1"_s)->setText(typed);
        f.click(command);
        QStringList shown;
        for (const QString &caption : f.captions())
            shown.append(caption.mid(dateOf(1).size() + leader().size()));
        // For 全文, entry 3 is found by its body 西湖的雪. The tab title is not matched once the word
        // has lost its control characters.
        QCOMPARE(shown, command == u"Label2"_s ? titles : everywhere);
        QCOMPARE(f.prompter.messages(), QStringList {});
    }
}

// A text pasted into the search box is kept to the length of the longest word, which a search
// then looks for.
void TestReaderWindow::longWordIsCutAtTheBox()
{
    Fixture f;
    // The sentence is 16 characters, so ten of them make 160.
    const QString sentence = u"春江潮水连海平，海上明月共潮生。"_s.repeated(10);
    f.addEntry(1, u"春江"_s, QString(), u"1"_s, rtfOf(sentence));
    f.addEntry(2, u"短的"_s, QString(), u"1"_s, rtfOf(sentence.left(99)));
    ReaderWindow &reader = f.open();
    auto *box = reader.findChild<QLineEdit *>(u"Text1"_s);
    // 205 repeats give 32 800 characters, cut to 32 767. The box keeps only the first 100.
    box->insert(sentence.repeated(205).left(32767));
    QCOMPARE(box->text(), sentence.left(100));
    f.click(u"Label3"_s);
    // Entry 2's body holds only the first 99 characters, so the 100-character word is found in
    // entry 1 alone.
    QCOMPARE(f.captions().size(), 1);
    QCOMPARE(reader.searchResult()->value, sentence.left(100));
    QCOMPARE(f.prompter.messages(), QStringList {});
}

void TestReaderWindow::onThisDay_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<QDate>>("written");
    QTest::addColumn<QStringList>("listed");
    // 17 February 2026 is 正月初一, as were 29 January 2025, 10 February 2024 and 22 January 2023.
    QTest::newRow("the same day, and the lunar new year of other years")
        << QDate(2026, 2, 17)
        << QList<QDate> { QDate(2023, 1, 22), QDate(2024, 2, 10), QDate(2025, 1, 29),
               QDate(2025, 2, 16), QDate(2025, 2, 17) }
        << QStringList { u"2023-01-22"_s, u"2024-02-10"_s, u"2025-01-29"_s, u"2025-02-17"_s };
    // 19 March 2026 is 二月初一; in 2023 二月初一 was 20 February and 闰二月初一 22 March.
    QTest::newRow("a leap month counts as its month")
        << QDate(2026, 3, 19)
        << QList<QDate> { QDate(2023, 2, 20), QDate(2023, 3, 19), QDate(2023, 3, 21),
               QDate(2023, 3, 22) }
        << QStringList { u"2023-02-20"_s, u"2023-03-19"_s, u"2023-03-22"_s };
    // In a common year, 28 February also lists a 29 February from a leap year. 1 March does not
    // count.
    QTest::newRow("29 February on the 28th of a common year")
        << QDate(2027, 2, 28)
        << QList<QDate> { QDate(2023, 2, 28), QDate(2024, 2, 29), QDate(2025, 3, 1) }
        << QStringList { u"2023-02-28"_s, u"2024-02-29"_s };
    // In a leap year, 29 February lists only 29 February. 28 February of another year is not
    // listed.
    QTest::newRow("29 February only on the 29th of a leap year")
        << QDate(2028, 2, 29) << QList<QDate> { QDate(2024, 2, 29), QDate(2027, 2, 28) }
        << QStringList { u"2024-02-29"_s };
    // 14 June 2026 is 四月廿九, the last day of a month of 29 days; 四月 of 2023 had 30.
    QTest::newRow("the thirtieth on the last day of a short month")
        << QDate(2026, 6, 14)
        << QList<QDate> { QDate(2023, 6, 16), QDate(2023, 6, 17), QDate(2023, 6, 18) }
        << QStringList { u"2023-06-16"_s, u"2023-06-17"_s };
    // 22 March 2023 is 闰二月初一, the twin of 20 February in the same year.
    QTest::newRow("nothing of today's year, today's own entries as little as a leap month's twin")
        << QDate(2023, 3, 22)
        << QList<QDate> { QDate(2022, 3, 22), QDate(2023, 2, 20), QDate(2023, 3, 22) }
        << QStringList { u"2022-03-22"_s };
    // An entry written on today's own date is never listed.
    QTest::newRow("only today's own entry")
        << QDate(2026, 8, 8) << QList<QDate> { QDate(2026, 8, 8) } << QStringList {};
    // Entries one day away, in either year, are not "this day".
    QTest::newRow("nothing on this day")
        << QDate(2026, 8, 8) << QList<QDate> { QDate(2025, 8, 9), QDate(2026, 8, 7) }
        << QStringList {};
}

void TestReaderWindow::onThisDay()
{
    QFETCH(QDate, today);
    QFETCH(QList<QDate>, written);
    QFETCH(QStringList, listed);
    Fixture f;
    for (const QDate &date : written)
        f.addEntryOn(date);
    // The evening time shows that the hour does not move which day counts as today.
    f.clock.set(QDateTime(today, QTime(21, 30)));
    f.open();
    // Label9(3) is the fourth filter, captioned 那年今日.
    f.click(u"Label9(3)"_s);

    QCOMPARE(f.text(u"Label9(3)"_s), u"那年今日"_s);
    QCOMPARE(f.marked().contains(u"Label9(3)"_s), true);
    QStringList shown;
    // Titles from addEntryOn are ISO dates, so stripped captions compare directly with listed.
    for (const QString &caption : f.captions())
        shown.append(caption.mid(dateOf(1).size() + leader().size()));
    QCOMPARE(shown, listed);
    const QLabel *notice = f.reader->findChild<QLabel *>(u"contentsNotice"_s);
    // The notice is shown exactly when nothing is listed.
    QCOMPARE(!notice->isHidden(), listed.isEmpty());
    if (listed.isEmpty())
        QCOMPARE(notice->text(), u"往年的今天没有写过日记"_s);
}

namespace {

// The calendar's cell of a date of the month it shows.
CalendarDay *calendarCell(const ReaderWindow &reader, const QDate &date)
{
    // Hidden cells belong to the padding days of the six-week grid, so only cells of the shown
    // month are searched. Returns null when the date is not shown.
    for (CalendarDay *day : reader.findChildren<CalendarDay *>()) {
        if (!day->isHidden() && day->date() == date)
            return day;
    }
    return nullptr;
}

} // namespace

void TestReaderWindow::calendarMonth_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("spoken");

    // The reader's clock stands on 1 March 2026, a Sunday; 春节 2026 was 17 February.
    QTest::newRow("today, a lunar day")
        << QDate(2026, 3, 1) << u"十三"_s << 0 << u"3月1日  星期日 十三 今天"_s;
    QTest::newRow("元宵") << QDate(2026, 3, 3) << u"元宵"_s << 0 << u"3月3日  星期二 元宵"_s;
    QTest::newRow("惊蛰 with two entries")
        << QDate(2026, 3, 5) << u"惊蛰"_s << 2 << u"3月5日  星期四 惊蛰 2篇日记"_s;
    QTest::newRow("初一 names the month")
        << QDate(2026, 3, 19) << u"二月"_s << 0 << u"3月19日  星期四 二月"_s;
    QTest::newRow("春分") << QDate(2026, 3, 20) << u"春分"_s << 0 << u"3月20日  星期五 春分"_s;
    QTest::newRow("one entry") << QDate(2026, 3, 21) << u"初三"_s << 1
                               << u"3月21日  星期六 初三 1篇日记"_s;
    QTest::newRow("last day") << QDate(2026, 3, 31) << u"十三"_s << 0 << u"3月31日  星期二 十三"_s;
}

void TestReaderWindow::calendarMonth()
{
    QFETCH(QDate, date);
    QFETCH(QString, note);
    QFETCH(int, entries);
    QFETCH(QString, spoken);
    Fixture f;
    f.addEntryOn(QDate(2026, 3, 5));
    f.addEntryOn(QDate(2026, 3, 5), u"晚上又写了一篇"_s);
    f.addEntryOn(QDate(2026, 3, 21));
    // The April entry checks that another month's entry adds nothing to March's counts.
    f.addEntryOn(QDate(2026, 4, 1));
    ReaderWindow &reader = f.open();
    const QWidget *page = reader.findChild<QWidget *>(u"calendarPage"_s);
    // The calendar page stays hidden until calendarOpen is clicked.
    QVERIFY(page->isHidden());
    f.click(u"calendarOpen"_s);
    QVERIFY(!page->isHidden());
    QCOMPARE(f.text(u"calendarTitle"_s), u"2026年3月"_s);
    QCOMPARE(f.text(u"calendarLunarYear"_s), u"农历丙午年(马)"_s);

    // Weeks start on Monday: the Sunday 1 March is the seventh cell, and only March is shown.
    const QList<CalendarDay *> cells = reader.findChildren<CalendarDay *>();
    // The grid always has 42 cells, six weeks of seven. 31 of them are shown for March.
    QCOMPARE(cells.size(), 42);
    QList<QDate> shown;
    for (const CalendarDay *cell : cells) {
        if (!cell->isHidden())
            shown.append(cell->date());
    }
    QCOMPARE(shown.size(), 31);
    QCOMPARE(shown.first(), QDate(2026, 3, 1));
    // Cells are counted from 0 starting on Monday, so Sunday 1 March is cell 6, after six padding
    // cells.
    QCOMPARE(reader.findChild<CalendarDay *>(u"calendarDay(6)"_s)->date(), QDate(2026, 3, 1));

    CalendarDay *cell = calendarCell(reader, date);
    QVERIFY(cell);
    QCOMPARE(cell->note(), note);
    QCOMPARE(cell->entries(), entries);
    // Only the clock's date is marked as today.
    QCOMPARE(cell->isToday(), date == QDate(2026, 3, 1));
    QAccessibleInterface *offered = QAccessible::queryAccessibleInterface(cell);
    QCOMPARE(offered->role(), QAccessible::Button);
    QCOMPARE(offered->text(QAccessible::Name), spoken);
}

void TestReaderWindow::calendarTurnsAndJumps()
{
    Fixture f;
    f.addEntryOn(QDate(2027, 3, 8));
    ReaderWindow &reader = f.open();
    f.click(u"calendarOpen"_s);
    const auto title = [&f] { return f.text(u"calendarTitle"_s); };
    // The calendar opens on the clock's month, March 2026, so one month back is February 2026.
    f.click(u"calendarPreviousMonth"_s);
    QCOMPARE(title(), u"2026年2月"_s);
    // Moving by a year keeps the month.
    f.click(u"calendarNextYear"_s);
    QCOMPARE(title(), u"2027年2月"_s);
    f.click(u"calendarNextMonth"_s);
    QCOMPARE(title(), u"2027年3月"_s);
    QCOMPARE(calendarCell(reader, QDate(2027, 3, 8))->entries(), 1);
    // Today is a full date, so 1 March of another year is not marked.
    QCOMPARE(calendarCell(reader, QDate(2027, 3, 1))->isToday(), false);
    f.click(u"calendarPreviousYear"_s);
    f.click(u"calendarPreviousYear"_s);
    QCOMPARE(title(), u"2025年3月"_s);
    f.click(u"calendarToday"_s);
    QCOMPARE(title(), u"2026年3月"_s);

    // The first and last years the calendar covers, and no further.
    f.prompter.queueText(u"1900年1月"_s);
    f.click(u"calendarTitle"_s);
    QCOMPARE(f.text(u"calendarTitle"_s), u"1900年1月"_s);
    // The lunar-year caption is left empty for January 1900.
    QCOMPARE(f.text(u"calendarLunarYear"_s), QString());
    QCOMPARE(calendarCell(reader, QDate(1900, 1, 1))->note(), u"元旦"_s);
    QCOMPARE(calendarCell(reader, QDate(1900, 1, 6))->note(), u"小寒"_s);
    QCOMPARE(calendarCell(reader, QDate(1900, 1, 7))->note(), QString());
    f.click(u"calendarPreviousMonth"_s);
    // Neither move goes past January 1900.
    f.click(u"calendarPreviousYear"_s);
    QCOMPARE(title(), u"1900年1月"_s);
    // "2100-12" shows that a dash between year and month is accepted too, as are a blank ("2025
    // 1") and six digits ("202402").
    f.prompter.queueText(u"2100-12"_s);
    f.click(u"calendarTitle"_s);
    QCOMPARE(calendarCell(reader, QDate(2100, 12, 22))->note(), u"冬至"_s);
    // December 2100 is the last month, so the next-month move is refused.
    f.click(u"calendarNextMonth"_s);
    QCOMPARE(title(), u"2100年12月"_s);
    // 除夕 on a 29th (28 January 2025) and on a 30th (9 February 2024).
    f.prompter.queueText(u"2025 1"_s);
    f.click(u"calendarTitle"_s);
    QCOMPARE(f.text(u"calendarLunarYear"_s), u"农历甲辰年(龙)"_s);
    f.click(u"calendarNextMonth"_s);
    // The lunar year shown follows the month: January 2025 is still 甲辰 and February is 乙巳.
    QCOMPARE(f.text(u"calendarLunarYear"_s), u"农历乙巳年(蛇)"_s);
    f.click(u"calendarPreviousMonth"_s);
    QCOMPARE(calendarCell(reader, QDate(2025, 1, 28))->note(), u"除夕"_s);
    QCOMPARE(calendarCell(reader, QDate(2025, 1, 29))->note(), u"春节"_s);
    f.prompter.queueText(u"202402"_s);
    f.click(u"calendarTitle"_s);
    QCOMPARE(calendarCell(reader, QDate(2024, 2, 9))->note(), u"除夕"_s);

    QCOMPARE(f.prompter.messages(), QStringList());
    // A year past 2100, a month 13 and a month without a year are each refused with the same
    // message.
    for (const QString &typed : { u"2101年1月"_s, u"2024年13月"_s, u"三月"_s }) {
        f.prompter.queueText(typed);
        f.click(u"calendarTitle"_s);
    }
    QCOMPARE(
        f.prompter.messages(), QStringList(3, u"请输入1900年到2100年之间的年月,例如“2024年3月”"_s));
    // Cancelling the prompt keeps the last month that was accepted.
    f.prompter.queueText(std::nullopt);
    f.click(u"calendarTitle"_s);
    QCOMPARE(title(), u"2024年2月"_s);
}

void TestReaderWindow::calendarDayListsItsEntries()
{
    Fixture f;
    for (int day = 1; day <= 27; ++day)
        f.addEntry(day, titleOf(day));
    // 27 entries on 5 January: two contents pages of one day.
    for (int entry = 0; entry < 27; ++entry) {
        // Each entry is one minute later from 08:00, and its key carries the same time, so they
        // are unique and all come before the noon entry of day 5.
        const EntryRecord record { rtfOf(u"第%1段"_s.arg(entry)), dateOf(5),
            QTime(8, 0).addSecs(entry * 60).toString(u"HH:mm:ss"_s), u"晴"_s,
            u"同一天%1"_s.arg(entry),
            QDate(2026, 1, 5).toString(u"yyyyMMdd"_s)
                + QTime(8, 0).addSecs(entry * 60).toString(u"HHmmss"_s),
            QString(), u"0"_s };
        QVERIFY(f.store.insertEntry(record).ok());
    }
    ReaderWindow &reader = f.open();
    f.click(u"calendarOpen"_s);
    // The calendar opens on the clock's March 2026, so January is reached through the title
    // prompt.
    f.prompter.queueText(u"2026年1月"_s);
    f.click(u"calendarTitle"_s);
    // Day 5 has its noon entry plus 27 more, so 28 in all.
    QCOMPARE(calendarCell(reader, QDate(2026, 1, 5))->entries(), 28);
    QCOMPARE(calendarCell(reader, QDate(2026, 1, 6))->entries(), 1);

    // A day with one entry: its line, and the entry shown.
    QTest::mouseClick(calendarCell(reader, QDate(2026, 1, 6)), Qt::LeftButton);
    // Choosing a day closes the calendar page and lists that day's entries.
    QVERIFY(reader.findChild<QWidget *>(u"calendarPage"_s)->isHidden());
    QCOMPARE(f.captions(), QStringList { dateOf(6) + leader() + titleOf(6) });
    QCOMPARE(f.bodyText(), titleOf(6));
    QCOMPARE(f.marked(), QStringList { u"my(0)"_s });

    // A day of many: the usual paging over that day's entries alone.
    f.click(u"calendarOpen"_s);
    // Opening the calendar again shows the month last used, not today's.
    QCOMPARE(f.text(u"calendarTitle"_s), u"2026年1月"_s);
    QTest::mouseClick(calendarCell(reader, QDate(2026, 1, 5)), Qt::LeftButton);
    QCOMPARE(f.captions().size(), 25);
    QCOMPARE(f.captions().first(), dateOf(5) + leader() + u"同一天0"_s);
    f.click(u"Label6"_s);
    QCOMPARE(f.text(u"Label4"_s), u"2"_s);
    // The second page has 28 − 25 = 3 entries, the noon entry last because it is the latest of
    // that day.
    QCOMPARE(f.captions(),
        QStringList({ dateOf(5) + leader() + u"同一天25"_s, dateOf(5) + leader() + u"同一天26"_s,
            dateOf(5) + leader() + titleOf(5) }));

    // A day without entries says so.
    f.click(u"calendarOpen"_s);
    QTest::mouseClick(calendarCell(reader, QDate(2026, 1, 30)), Qt::LeftButton);
    QVERIFY(f.captions().isEmpty());
    const QLabel *notice = reader.findChild<QLabel *>(u"contentsNotice"_s);
    QVERIFY(!notice->isHidden());
    // Day 30 has no entry, and the notice names it.
    QCOMPARE(notice->text(), u"2026年01月30日没有写日记"_s);
    QCOMPARE(f.prompter.messages(), QStringList());
}

void TestReaderWindow::calendarByKeyboard()
{
    Fixture f;
    f.addEntryOn(QDate(2026, 4, 2));
    ReaderWindow &reader = f.open();
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    ClickableLabel &open = f.label(u"calendarOpen"_s);
    // The calendar opener takes Tab focus and is offered as a button, so Space can activate it.
    QVERIFY(open.focusPolicy() & Qt::TabFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(&open)->role(), QAccessible::Button);
    open.setFocus();
    QTest::keyClick(&open, Qt::Key_Space);
    QWidget *page = reader.findChild<QWidget *>(u"calendarPage"_s);
    QVERIFY(!page->isHidden());

    CalendarDay *today = calendarCell(reader, QDate(2026, 3, 1));
    QVERIFY(today->focusPolicy() & Qt::TabFocus);
    today->setFocus();
    QTest::keyClick(today, Qt::Key_Right);
    // Focus moves through events that may be queued, so QTRY waits for it.
    QTRY_COMPARE(reader.focusWidget(), calendarCell(reader, QDate(2026, 3, 2)));
    // Past the end of the month the next one comes.
    calendarCell(reader, QDate(2026, 3, 30))->setFocus();
    // 30 March is a Monday. Down moves one week to 6 April, turning the shown month.
    QTest::keyClick(reader.focusWidget(), Qt::Key_Down);
    QCOMPARE(f.text(u"calendarTitle"_s), u"2026年4月"_s);
    CalendarDay *sixth = calendarCell(reader, QDate(2026, 4, 6));
    QTRY_COMPARE(reader.focusWidget(), sixth);
    QTest::keyClick(sixth, Qt::Key_Up);
    QTest::keyClick(reader.focusWidget(), Qt::Key_Right);
    QTest::keyClick(reader.focusWidget(), Qt::Key_Right);
    // Return on the focused cell closes the calendar page. The body is the diary's only entry,
    // which the reader also showed on opening.
    QTest::keyClick(reader.focusWidget(), Qt::Key_Return);
    QVERIFY(page->isHidden());
    QCOMPARE(f.bodyText(), u"平常的一天"_s);
}

void TestReaderWindow::yearFigures_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QList<QDate>>("written"); // a day once for each entry
    QTest::addColumn<int>("daysWritten");
    QTest::addColumn<int>("longestRun");
    QTest::addColumn<QDate>("runStart");

    // With no entries, the run start is an invalid QDate.
    QTest::newRow("no entries") << 2026 << QList<QDate> {} << 0 << 0 << QDate();
    // Two entries on one day count as one day written and a run of one.
    QTest::newRow("one day of two entries")
        << 2026 << QList<QDate> { QDate(2026, 5, 1), QDate(2026, 5, 1) } << 1 << 1
        << QDate(2026, 5, 1);
    QTest::newRow("a run across the end of a month")
        << 2026
        << QList<QDate> { QDate(2026, 1, 30), QDate(2026, 1, 31), QDate(2026, 2, 1),
               QDate(2026, 2, 3) }
        << 4 << 3 << QDate(2026, 1, 30);
    // Of two runs of two days, the earlier one's start is reported.
    QTest::newRow("the earlier of two runs as long")
        << 2026
        << QList<QDate> { QDate(2026, 3, 1), QDate(2026, 3, 2), QDate(2026, 7, 1),
               QDate(2026, 7, 2) }
        << 4 << 2 << QDate(2026, 3, 1);
    QTest::newRow("a run over 29 February")
        << 2028 << QList<QDate> { QDate(2028, 2, 28), QDate(2028, 2, 29), QDate(2028, 3, 1) } << 3
        << 3 << QDate(2028, 2, 28);
    // Days just outside the year count neither as days written nor as part of a run, so the
    // longest run is one day, and 1 January comes first.
    QTest::newRow("runs end at the year's ends")
        << 2026
        << QList<QDate> { QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2026, 12, 31),
               QDate(2027, 1, 1) }
        << 2 << 1 << QDate(2026, 1, 1);
}

void TestReaderWindow::yearFigures()
{
    QFETCH(int, year);
    QFETCH(QList<QDate>, written);
    QFETCH(int, daysWritten);
    QFETCH(int, longestRun);
    QFETCH(QDate, runStart);
    // perDay holds every written date, including other years. The expected entry and month counts
    // include only the asked year.
    QMap<QDate, int> perDay;
    std::array<int, 12> perMonth {};
    int entries = 0;
    for (const QDate &date : written) {
        ++perDay[date];
        if (date.year() == year) {
            ++perMonth[date.month() - 1];
            ++entries;
        }
    }
    // YearFigures::of is given the counts of all years and is expected to keep to the one year.
    const YearFigures figures = YearFigures::of(year, perDay);
    QCOMPARE(figures.daysWritten, daysWritten);
    QCOMPARE(figures.entries, entries);
    QCOMPARE(figures.entriesPerMonth, perMonth);
    QCOMPARE(figures.longestRun, longestRun);
    QCOMPARE(figures.longestRunStart, runStart);
}

void TestReaderWindow::yearAtAGlance()
{
    Fixture f;
    // 31 January gets two entries, and one entry falls in 2025.
    for (const QDate &date : { QDate(2026, 1, 30), QDate(2026, 1, 31), QDate(2026, 1, 31),
             QDate(2026, 2, 1), QDate(2026, 3, 5), QDate(2025, 12, 31) })
        f.addEntryOn(date);
    ReaderWindow &reader = f.open();
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    f.click(u"calendarOpen"_s);
    f.click(u"calendarYear"_s);
    auto *page = reader.findChild<YearPage *>();
    QVERIFY(!page->isHidden());
    // The year page replaces the calendar page.
    QVERIFY(reader.findChild<QWidget *>(u"calendarPage"_s)->isHidden());
    QCOMPARE(f.text(u"yearTitle"_s), u"2026年"_s);

    // The heat map's counts are the diary's, day by day.
    const QMap<QDate, int> written = { { QDate(2026, 1, 30), 1 }, { QDate(2026, 1, 31), 2 },
        { QDate(2026, 2, 1), 1 }, { QDate(2026, 3, 5), 1 } };
    // Every day of 2026 is checked, with days that have no entry expected to count 0.
    for (QDate date(2026, 1, 1); date.year() == 2026; date = date.addDays(1))
        QCOMPARE(page->entriesOn(date), written.value(date));
    QCOMPARE(page->figures().entries, 5);
    // Each entry's body is 平常的一天, five characters.
    std::array<qint64, 12> characters { 15, 5, 5 };
    // January has three entries of five characters each, so 15. February and March have 5 each,
    // and the remaining months 0.
    QCOMPARE(page->figures().charactersPerMonth, characters);
    // Four days, five entries, 25 characters, and the run from 30 January to 1 February is three
    // days.
    QCOMPARE(f.text(u"yearSummary"_s),
        u"全年写了4天，共5篇日记，25字。最长一连写了3天，从1月30日起。"_s);

    f.click(u"yearPrevious"_s);
    // The 2025 summary has no run sentence, though that year has one day written.
    QCOMPARE(f.text(u"yearSummary"_s), u"全年写了1天，共1篇日记，5字。"_s);
    QCOMPARE(page->entriesOn(QDate(2025, 12, 31)), 1);
    f.click(u"yearNext"_s);

    // A click on a day's square lists that day.
    QTest::mouseClick(page, Qt::LeftButton, {}, page->dayRect(QDate(2026, 1, 31)).center());
    QVERIFY(page->isHidden());
    QCOMPARE(f.captions().size(), 2);
    QVERIFY(f.captions().first().startsWith(u"2026年01月31日"_s));

    // By keyboard, from the day last chosen: the day moved to is told to a screen reader and
    // chosen with Enter.
    f.click(u"calendarOpen"_s);
    f.click(u"calendarYear"_s);
    page->setFocus();
    // The keyboard starts from 31 January, the day chosen last. Right and Left move one day each.
    QTest::keyClick(page, Qt::Key_Right);
    QCOMPARE(page->accessibleName(), u"2月1日 1篇日记"_s);
    QTest::keyClick(page, Qt::Key_Left);
    QCOMPARE(page->accessibleName(), u"1月31日 2篇日记"_s);
    // Down took 31 January to 28 February, which has no entry.
    QTest::keyClick(page, Qt::Key_Down);
    QCOMPARE(page->accessibleName(), u"2月28日 没有日记"_s);
    QTest::keyClick(page, Qt::Key_Return);
    QCOMPARE(f.text(u"contentsNotice"_s), u"2026年02月28日没有写日记"_s);

    // 月历 goes back to the calendar on the month of the day the keyboard was on.
    f.click(u"calendarOpen"_s);
    f.click(u"calendarYear"_s);
    // 月历 opens the calendar on February, the month of the day the keyboard was on.
    f.click(u"yearMonth"_s);
    QVERIFY(page->isHidden());
    QCOMPARE(f.text(u"calendarTitle"_s), u"2026年2月"_s);
    QCOMPARE(f.prompter.messages(), QStringList());
}

void TestReaderWindow::blankSearchChangesNothing()
{
    Fixture f;
    f.addEntries(3);
    ReaderWindow &reader = f.open();
    // A blank, a tab and a full-width blank make a word of nothing, so the list, marks and sounds
    // stay as they were.
    reader.findChild<QLineEdit *>(u"Text1"_s)->setText(u" \t　"_s);
    f.click(u"Label2"_s);
    QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(0)"_s }));
    QCOMPARE(f.captions().size(), 3);
    QVERIFY(f.sound.played().isEmpty());
}

void TestReaderWindow::contentsPagesReachTheWholeList()
{
    Fixture f;
    f.addEntries(60);
    // Descending, 60 entries fill three contents pages of 25, 25 and 10.
    f.open(SortOrder::Descending);

    const QList<std::tuple<QString, QString, QString, int>> steps {
        // command, contents page, page number of its first line, entries on it
        { u"Label6"_s, u"2"_s, u"26"_s, 25 },
        { u"Label6"_s, u"3"_s, u"51"_s, 10 },
        { u"Label6"_s, u"3"_s, u"51"_s, 10 },
        { u"Label5"_s, u"2"_s, u"26"_s, 25 },
        { u"Label5"_s, u"1"_s, u"1"_s, 25 },
        { u"Label5"_s, u"1"_s, u"1"_s, 25 },
    };
    // After each turn, the first line of the new page is current, and Label12 shows its place in
    // the list: 1, 26 or 51.
    for (const auto &[command, page, number, count] : steps) {
        f.click(command);
        QCOMPARE(f.text(u"Label4"_s), page);
        QCOMPARE(f.text(u"Label12"_s), number);
        QCOMPARE(f.captions().size(), count);
        // Newest first: the page's first line is entry 60 less its number plus one.
        const int day = 61 - number.toInt();
        QCOMPARE(f.line(0).text(), dateOf(day) + leader() + titleOf(day));
        QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(0)"_s }));
        QCOMPARE(f.bodyText(), titleOf(day));
    }
    // The two refused turns, at the last page and at the first, played nothing.
    QCOMPARE(f.sound.played().size(), 4);
    // A new list starts again on its first page.
    f.click(u"Label6"_s);
    f.click(u"Label9(1)"_s);
    QCOMPARE(f.text(u"Label4"_s), u"1"_s);
    QCOMPARE(f.text(u"Label12"_s), u"1"_s);
}

void TestReaderWindow::entryLabelsCrossContentsPages()
{
    Fixture f;
    f.addEntries(60);
    f.open();

    for (int press = 1; press < 60; ++press)
        f.click(u"Label11"_s);
    QCOMPARE(f.text(u"Label4"_s), u"3"_s);
    QCOMPARE(f.text(u"Label12"_s), u"60"_s);
    QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(9)"_s }));
    QCOMPARE(f.bodyText(), titleOf(60));
    // A step past the last entry is refused: no move and no sound, so 59 sounds remain.
    f.click(u"Label11"_s);
    QCOMPARE(f.text(u"Label12"_s), u"60"_s);
    QCOMPARE(f.sound.played().size(), 59);

    for (int press = 1; press < 60; ++press) {
        // The 10th press goes from entry 51 to entry 50, across the page boundary.
        f.click(u"Label10"_s);
        if (press == 10) {
            // From the first line of page 3 back to the last line of page 2.
            QCOMPARE(f.text(u"Label4"_s), u"2"_s);
            QCOMPARE(f.marked(), QStringList({ u"Label9(0)"_s, u"my(24)"_s }));
        }
    }
    QCOMPARE(f.text(u"Label4"_s), u"1"_s);
    QCOMPARE(f.text(u"Label12"_s), u"1"_s);
    QCOMPARE(f.bodyText(), titleOf(1));
    f.click(u"Label10"_s);
    // 59 steps down and 59 back make 118 sounds. The refused step before entry 1 adds none.
    QCOMPARE(f.sound.played().size(), 118);
}

void TestReaderWindow::failingDiaryIsToldOnce()
{
    Fixture f;
    // 4096 bytes of 'x' in place of the database make the diary unreadable before the reader
    // opens.
    f.folder.writeFile(f.folder.paths().database(), QByteArray(4096, 'x'));
    ReaderWindow &reader = f.open();

    // The failure is told once, and the message names the database path.
    QCOMPARE(f.prompter.messages().size(), 1);
    QVERIFY(f.prompter.messages().constFirst().contains(f.folder.paths().database()));
    QVERIFY(f.captions().isEmpty());
    QVERIFY(reader.markedEntryKey().isEmpty());

    f.click(u"Label9(1)"_s);
    reader.findChild<QLineEdit *>(u"Text1"_s)->setText(u"雨"_s);
    f.click(u"Label2"_s);
    f.click(u"Label11"_s);
    f.click(u"Label6"_s);
    // Later lists, searches, steps and page turns on the same failing diary add no message.
    QCOMPARE(f.prompter.messages().size(), 1);
    QVERIFY(f.captions().isEmpty());

    // Once the diary works again, the next failure is told again.
    QVERIFY(QFile::remove(f.folder.paths().database()));
    // With the file removed, this filter click adds no message.
    f.click(u"Label9(1)"_s);
    QCOMPARE(f.prompter.messages().size(), 1);
    f.folder.writeFile(f.folder.paths().database(), QByteArray(4096, 'x'));
    f.click(u"Label9(1)"_s);
    // After a list that succeeded, the failure is told again, so the count reaches two.
    QCOMPARE(f.prompter.messages().size(), 2);
}

void TestReaderWindow::skinFromTheSettings()
{
    Fixture f;
    f.useBackground(QColor(10, 120, 200));
    ReaderWindow &reader = f.open();
    // The picture shows the settings' skin, and the search box takes its colour.
    QCOMPARE(reader.picture().pixelColor(400, 300), QColor(10, 120, 200));
    QCOMPARE(reader.findChild<QLineEdit *>(u"Text1"_s)->palette().color(QPalette::Base),
        QColor(10, 120, 200));
}

void TestReaderWindow::emptyNoticeReadsOnAnyPaper_data()
{
    QTest::addColumn<QColor>("paper"); // invalid: the shipped skin

    // An invalid colour leaves the settings alone, so the skin the reader uses when none is set is
    // tested.
    QTest::newRow("shipped skin") << QColor();
    QTest::newRow("cream") << QColor(245, 238, 220);
    QTest::newRow("mid grey") << QColor(128, 128, 128);
    QTest::newRow("blue") << QColor(10, 120, 200);
    QTest::newRow("ink black") << QColor(20, 20, 28);
}

void TestReaderWindow::emptyNoticeReadsOnAnyPaper()
{
    QFETCH(QColor, paper);
    Fixture f;
    f.addEntry(1, u"西湖"_s, QString(), u"1"_s);
    if (paper.isValid())
        f.useBackground(paper);
    ReaderWindow &reader = f.open();
    const auto *notice = reader.findChild<QLabel *>(u"contentsNotice"_s);
    // A full-text search for 雷峰塔 finds nothing, and 那年今日 is empty with today at 1 March 2026 and
    // one entry on 1 January. Both show the notice.
    for (const QString &list : { u"Label3"_s, u"Label9(3)"_s }) {
        reader.findChild<QLineEdit *>(u"Text1"_s)->setText(u"雷峰塔"_s);
        f.click(list);
        QVERIFY(!notice->isHidden());
        // The notice's text colour is compared with the picture pixel under its centre, and the
        // ratio must reach 4.5. A failure prints the ratio.
        const QColor under = reader.picture().pixelColor(notice->geometry().center());
        const qreal contrast
            = Contrast::ratio(notice->palette().color(QPalette::WindowText), under);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }
}

void TestReaderWindow::damagedBodyStillShows()
{
    Fixture f;
    QByteArray picture = TestPictures::encoded("PNG").toHex();
    // The body has a picture whose hex data stops halfway, stray closing braces, a hex escape with
    // letters that are no hex digits, and a \bin count far larger than the bytes left.
    f.addEntry(1, u"坏的"_s, QString(), u"1"_s,
        "{\\rtf1{\\pict\\pngblip " + picture.left(picture.size() / 2) + "}}}}\\'zz{\\bin99999 x");
    f.addEntry(2, u"好的"_s);
    f.open();
    // The broken body does not keep either entry off the list.
    QCOMPARE(f.captions().size(), 2);
    f.click(u"Label11"_s);
    // Stepping past the broken entry shows the next one normally.
    QCOMPARE(f.bodyText(), u"好的"_s);
}

void TestReaderWindow::leavingTheWindow()
{
    Fixture f;
    f.addEntries(2);
    ReaderWindow &reader = f.open();
    // Closing without deleting keeps the window alive for the later show calls, since the fixture
    // still owns it.
    reader.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy exit(&reader, &ReaderWindow::exitRequested);

    // The program closing the reader clears its page and ends nothing.
    reader.show();
    // A close from the program is not spontaneous, so it clears the page and emits no
    // exitRequested.
    reader.close();
    QVERIFY(f.bodyText().isEmpty());
    QCOMPARE(exit.size(), 0);

    // The window system's close, as the close box or the system menu ask for it.
    reader.show();
    QCloseEvent byUser;
    // Marking the event as spontaneous makes it look like a close asked for by the window system.
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    static_cast<QObject &>(reader).event(&byUser);
    QCOMPARE(exit.size(), 1);

    reader.show();
    // Escape hides the window and asks to exit.
    QTest::keyClick(&reader, Qt::Key_Escape);
    QVERIFY(!reader.isVisible());
    QCOMPARE(exit.size(), 2);
    reader.show();
    QTest::keyClick(&reader, Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(exit.size(), 3);
    // With Shift added, Alt+F4 asks for nothing.
    QTest::keyClick(&reader, Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(exit.size(), 3);
}

void TestReaderWindow::menusAreAskedForBySignal()
{
    Fixture f;
    f.addEntries(3);
    ReaderWindow &reader = f.open();
    QSignalSpy mainMenu(&reader, &ReaderWindow::mainMenuRequested);
    QSignalSpy entryMenu(&reader, &ReaderWindow::entryMenuRequested);
    QSignalSpy copyMenu(&reader, &ReaderWindow::copyMenuRequested);
    QSignalSpy categories(&reader, &ReaderWindow::categoryManagerRequested);

    f.click(u"Label13"_s);
    f.click(u"Label14"_s);
    QTest::mouseClick(&f.line(2), Qt::RightButton);
    QTest::mouseClick(reader.pageBody().viewport(), Qt::RightButton);
    QTest::mouseClick(reader.pageBody().viewport(), Qt::LeftButton);
    QCOMPARE(mainMenu.size(), 1);
    QCOMPARE(categories.size(), 1);
    QCOMPARE(entryMenu.size(), 1);
    QCOMPARE(copyMenu.size(), 1);
    // The entry menu acts on the red line, not on the one right-clicked.
    QCOMPARE(reader.markedEntryKey(), keyOf(1));
}

void TestReaderWindow::orderCommandStoresOrderAndRestarts()
{
    // Uses the real AppContext rather than Fixture, because the launcher needs its window registry
    // and sort order.
    TempAppFolder folder;
    ScriptedPrompter prompter;
    FakeSecretStore secrets;
    FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    RecordingSoundPlayer sound;
    AppContext context(folder.paths(), prompter, secrets, clock, sound);
    for (int day = 1; day <= 3; ++day) {
        // Entries are written through the context's own store, with an empty weather field.
        QVERIFY(context.store()
                    .insertEntry({ rtfOf(titleOf(day)), dateOf(day), u"12:00:00"_s, QString(),
                        titleOf(day), keyOf(day), QString(), u"1"_s })
                    .ok());
    }
    context.setSortOrder(SortOrder::Ascending);
    // QPointer becomes null once the first window is deleted, which the later QTRY_VERIFY waits
    // for.
    const QPointer<ReaderWindow> first = &ReaderLauncher::showReader(context);
    // Entry 3, the last line in ascending order, is made current before the restart.
    first->findChild<ClickableLabel *>(u"my(2)"_s)->click();

    // Changing the order stores it in the account, updates the context and replaces the reader
    // with a new window.
    ReaderLauncher::changeSortOrder(context, SortOrder::Descending);
    QCOMPARE(context.store().readAccount()->sortOrder, SortOrder::Descending);
    QCOMPARE(context.sortOrder(), SortOrder::Descending);
    auto *second = qobject_cast<ReaderWindow *>(context.windows().reader.data());
    QVERIFY(second && second != first.data() && second->isVisible());
    // The old window's deletion may be deferred, so QTRY waits for it.
    QTRY_VERIFY(!first);
    // Descending puts entry 3 first, and the new window opens with it current.
    QCOMPARE(second->findChild<QLabel *>(u"my(0)"_s)->text(), dateOf(3) + leader() + titleOf(3));
    QCOMPARE(second->markedEntryKey(), keyOf(3));

    QVERIFY(prompter.messages().isEmpty());
    QVERIFY(second->close());
    // Closing the new reader clears the context's reader slot, once any deferred deletion has run.
    QTRY_VERIFY(!context.windows().reader);
}

QTEST_MAIN(TestReaderWindow)
#include "tst_ReaderWindow.moc"
