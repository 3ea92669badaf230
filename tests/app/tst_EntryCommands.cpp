/*
 * Tests the reader's entry commands (delete, modify, insert a past entry, write, and export the
 * shown entry) by triggering them through the menu host. Program stores entries before the reader
 * opens, each with the same text as title and body. It reads back titles newest first, the
 * writer's boxes and its save-mode caption. Cases check the stored entries after each command,
 * which windows are kept, replaced or closed, the prompter's queued dialogs and messages, and the
 * files left in the program's folder.
 */
#include "app/AppContext.h"
#include "app/DeleteConfirmationDialog.h"
#include "app/EntryCommands.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "appearance/ClickableLabel.h"
#include "platform/RichTextBox.h"
#include "reader/Marking.h"
#include "reader/ReaderWindow.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"
#include "storage/EntryList.h"
#include "support/TestPictures.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace {

// The body is built as RTF by a RichTextBox, so the reader's page shows exactly the title text.
QByteArray rtfOf(const QString &text)
{
    RichTextBox box;
    box.setPlainText(text);
    return box.rtf();
}

// A program on a fresh folder with its menu host; entries are stored before the reader opens.
class Program : public TestProgram
{
public:
    Program()
        : host(new MenuHost(context))
    { }

    // An entry of the "常用" list unless said, whose body is its title.
    EntryRecord addEntry(const QString &title, const QString &date, const QString &time,
        const QString &category = QString(), const QString &frequent = u"1"_s)
    {
        // The key is date plus time with every non-digit removed. For example, 2009年03月05日 with
        // 08:00:00 gives 20090305080000, the key modifyRoundTrip expects.
        const QString key = QString(date + time).remove(QRegularExpression(u"\\D"_s));
        const EntryRecord entry { rtfOf(title), date, time, u"晴"_s, title, key, category,
            frequent };
        // QVERIFY returns from its enclosing function, and this method returns a value, so the
        // check runs in a void lambda.
        [&] { QVERIFY(context.store().insertEntry(entry).ok()); }();
        return entry;
    }

    ReaderWindow &openReader() { return ReaderLauncher::showReader(context); }
    // These come from the windows registry and are null once the window has closed; qobject_cast
    // also gives null for another type.
    ReaderWindow *reader() { return qobject_cast<ReaderWindow *>(context.windows().reader.data()); }
    WriterWindow *writer() { return qobject_cast<WriterWindow *>(context.windows().writer.data()); }
    QWidget *dialog() { return context.windows().deleteConfirmation; }

    // child asserts instead of using QVERIFY because it returns a reference and could not return
    // early.
    template <typename T> T &child(QWidget *window, const QString &name) const
    {
        Q_ASSERT(window);
        T *found = window->findChild<T *>(name);
        Q_ASSERT(found);
        return *found;
    }
    // Clicks a button of the delete confirmation dialog, which must be open.
    void click(const QString &button) { child<QPushButton>(dialog(), button).click(); }
    // Labels are named my(0), my(1) and so on, top to bottom in the reader's current list.
    ClickableLabel &line(int index)
    {
        return child<ClickableLabel>(reader(), u"my(%1)"_s.arg(index));
    }

    QStringList titles()
    {
        const QList<EntrySummary> entries
            = context.store().listEntries(EntryList::all(SortOrder::Descending)).value();
        QStringList found;
        for (const EntrySummary &entry : entries)
            found.append(entry.title);
        return found;
    }

    // The writer's boxes as they stand, the body left out.
    WriterFields boxes()
    {
        // The body is cleared so that WriterFields compares only the boxes, while callers check
        // the body text separately.
        WriterFields fields = writer()->fields();
        fields.body.clear();
        return fields;
    }

    // Both save captions, and whether the date frame shows.
    void checkWriterMode(const QString &caption, bool dateShown)
    {
        QVERIFY(writer());
        QCOMPARE(writer()->saveCaption(), caption);
        QCOMPARE(host->findChild<QAction *>(u"menu308"_s)->text(), caption);
        QCOMPARE(!child<QFrame>(writer(), u"Frame7"_s).isHidden(), dateShown);
        QTRY_VERIFY(!reader());
    }

    MenuHost *host;
};

} // namespace

class TestEntryCommands : public QObject
{
    Q_OBJECT

private slots:
    void deleteRemovesTheMarkedEntry_data();
    void deleteRemovesTheMarkedEntry();
    void cancelKeepsEverything();
    void withoutMarkedLine();
    void entryGoneSinceListed();
    void modifyFillsTheWriter_data();
    void modifyFillsTheWriter();
    void modifyRoundTrip();
    void insertPastEntry();
    void writeNeedsNoEntry_data();
    void writeNeedsNoEntry();
    void exportWritesTheShownEntry_data();
    void exportWritesTheShownEntry();
    void exportFailures_data();
    void exportFailures();
};

void TestEntryCommands::deleteRemovesTheMarkedEntry_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<int>("clickedLine");
    QTest::addColumn<QStringList>("remaining");
    // Titles are "第N篇" by storing order; the list shows the latest time first.
    QTest::newRow("marked line, not the clicked one")
        << QStringList({ u"01:00:00"_s, u"02:00:00"_s, u"03:00:00"_s, u"04:00:00"_s, u"05:00:00"_s,
               u"06:00:00"_s })
        << 5 << QStringList({ u"第5篇"_s, u"第4篇"_s, u"第3篇"_s, u"第2篇"_s, u"第1篇"_s });
    // Both entries get the same key and only one is deleted, leaving the second one stored.
    QTest::newRow("two entries share a key")
        << QStringList({ u"01:00:00"_s, u"01:00:00"_s }) << 1 << QStringList({ u"第2篇"_s });
}

void TestEntryCommands::deleteRemovesTheMarkedEntry()
{
    QFETCH(QStringList, times);
    QFETCH(int, clickedLine);
    QFETCH(QStringList, remaining);
    Program program;
    for (int index = 0; index < times.size(); ++index)
        program.addEntry(u"第%1篇"_s.arg(index + 1), u"2007年03月05日"_s, times[index]);
    // A QPointer shows whether the reader is destroyed; after a delete a new reader replaces it.
    const QPointer<ReaderWindow> before = &program.openReader();
    QVERIFY(Marking::isMarked(program.line(0)));

    // The right click shows context menu menu2. It is then hidden and the delete command triggered
    // directly.
    QTest::mouseClick(&program.line(clickedLine), Qt::RightButton);
    QMenu &menu = program.host->menu(u"menu2"_s);
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
    program.host->trigger(u"menu202"_s);
    QVERIFY(program.dialog());
    program.click(u"OKButton"_s);

    // The entry is already gone when 确定 returns; the dialog and the old reader close afterwards,
    // hence the QTRY checks.
    QCOMPARE(program.titles(), remaining);
    QTRY_VERIFY(!program.dialog());
    QTRY_VERIFY(!before);
    QVERIFY(program.reader() && program.reader()->isVisible());
    // The new reader marks its first line and shows that entry, the newest remaining one.
    QVERIFY(Marking::isMarked(program.line(0)));
    QCOMPARE(program.reader()->pageBody().toPlainText(), remaining.first());
    QVERIFY(program.prompter.messages().isEmpty());
}

void TestEntryCommands::cancelKeepsEverything()
{
    Program program;
    program.addEntry(u"第1篇"_s, u"2007年03月05日"_s, u"08:00:00"_s);
    ReaderWindow &reader = program.openReader();
    program.host->trigger(u"menu202"_s);
    auto *dialog = qobject_cast<DeleteConfirmationDialog *>(program.dialog());
    QVERIFY(dialog);
    // Checks the confirmation dialog's object name, empty title, modality over the reader, label
    // text, and the RGB 222,222,197 colour of both buttons and the window.
    QCOMPARE(dialog->objectName(), u"Dialog9"_s);
    QVERIFY(dialog->windowTitle().trimmed().isEmpty());
    QVERIFY(dialog->isVisible() && dialog->isModal());
    QCOMPARE(dialog->parentWidget(), &reader);
    QCOMPARE(program.child<QLabel>(dialog, u"Label1"_s).text(),
        u"您确定要删除？按确定继续，按取消返回。"_s);
    for (const auto &[name, caption] :
        { std::pair { u"OKButton"_s, u"确定"_s }, { u"CancelButton"_s, u"取消"_s } }) {
        auto &button = program.child<QPushButton>(dialog, name);
        QCOMPARE(button.text(), caption);
        QCOMPARE(button.palette().color(QPalette::Button), QColor(222, 222, 197));
    }
    QCOMPARE(dialog->palette().color(QPalette::Window), QColor(222, 222, 197));

    program.click(u"CancelButton"_s);
    QTRY_VERIFY(!program.dialog());
    QCOMPARE(program.titles(), QStringList({ u"第1篇"_s }));
    // Cancelling keeps the same reader object, not a replacement.
    QCOMPARE(program.reader(), &reader);
    QCOMPARE(reader.pageBody().toPlainText(), u"第1篇"_s);
}

void TestEntryCommands::withoutMarkedLine()
{
    Program program;
    // Not 常用, so the reader's first list is empty and no line is red.
    program.addEntry(u"第1篇"_s, u"2007年03月05日"_s, u"08:00:00"_s, QString(), u"0"_s);
    ReaderWindow &reader = program.openReader();
    // Modify and insert-past both need a marked line, so neither opens a writer here.
    for (const QString &command : { u"menu201"_s, u"menu204"_s })
        program.host->trigger(command);
    QVERIFY(!program.writer());

    program.host->trigger(u"menu202"_s);
    // 确定 with no marked line deletes nothing, shows no message and leaves the dialog open for
    // another press.
    program.click(u"OKButton"_s);
    QVERIFY(program.dialog() && program.dialog()->isVisible());
    QCOMPARE(program.titles(), QStringList({ u"第1篇"_s }));
    QCOMPARE(program.reader(), &reader);
    QVERIFY(program.prompter.messages().isEmpty());

    // The same 确定 deletes once a line is marked: the first press reached the command.
    program.child<ClickableLabel>(&reader, u"Label9(1)"_s).click();
    QVERIFY(Marking::isMarked(program.line(0)));
    program.click(u"OKButton"_s);
    QCOMPARE(program.titles(), QStringList());
    QTRY_VERIFY(!program.dialog());
}

void TestEntryCommands::entryGoneSinceListed()
{
    Program program;
    const EntryRecord entry = program.addEntry(u"第1篇"_s, u"2007年03月05日"_s, u"08:00:00"_s);
    ReaderWindow &reader = program.openReader();
    // The entry is deleted behind the reader's back, after the reader has listed it.
    QVERIFY(program.context.store().deleteEntry(entry.key).value());
    for (const QString &command : { u"menu201"_s, u"menu204"_s })
        program.host->trigger(command);
    // Each of the two commands reports once that the entry is gone.
    QCOMPARE(program.prompter.messages(), QStringList(2, u"这篇日记已不在日记本中。"_s));
    QVERIFY(!program.writer());
    QCOMPARE(program.reader(), &reader);
}

void TestEntryCommands::modifyFillsTheWriter_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("frequent");
    // Frequent "0" must show as an unticked box, and an empty category as no combo choice.
    QTest::newRow("no category, stored as not 常用") << QString() << u"0"_s;
    QTest::newRow("category, 常用") << u"旅行"_s << u"1"_s;
}

void TestEntryCommands::modifyFillsTheWriter()
{
    QFETCH(QString, category);
    QFETCH(QString, frequent);
    Program program;
    // Two categories are stored so that the combo's contents can be counted.
    QVERIFY(program.context.store().writeCategories({ u"生活"_s, u"旅行"_s }).ok());
    const EntryRecord entry
        = program.addEntry(u"春游"_s, u"2007年03月05日"_s, u"08:00:00"_s, category, frequent);
    program.openReader();
    // The list of every entry, whose first line is then the red one.
    program.child<ClickableLabel>(program.reader(), u"Label9(1)"_s).click();

    program.host->trigger(u"menu201"_s);
    program.checkWriterMode(u"保存修改"_s, true);
    // The fields in order are weather, title, category, 常用 flag as a bool, date, time and body,
    // which boxes() leaves empty.
    QCOMPARE(program.boxes(),
        (WriterFields { u"晴"_s, u"春游"_s, category, frequent == u"1"_s, u"2007年03月05日"_s,
            u"08:00:00"_s, {} }));
    auto &categories = program.child<QComboBox>(program.writer(), u"Combo4"_s);
    QCOMPARE(categories.count(), 2);
    // For an empty category findText gives -1, which matches a combo with nothing chosen.
    QCOMPARE(categories.currentIndex(), categories.findText(category));
    QCOMPARE(program.writer()->body().toPlainText(), u"春游"_s);
    // The writer keeps the original key, so saving replaces that entry instead of adding one.
    QCOMPARE(program.writer()->entryKey(), entry.key);
}

void TestEntryCommands::modifyRoundTrip()
{
    Program program;
    for (const QString &year : { u"2007"_s, u"2008"_s, u"2009"_s })
        program.addEntry(year + u"年的事"_s, year + u"年03月05日"_s, u"08:00:00"_s);
    program.openReader();
    // The reader marks the newest entry first.
    QCOMPARE(program.reader()->markedEntryKey(), u"20090305080000"_s);

    program.host->trigger(u"menu201"_s);
    QVERIFY(program.writer());
    // Text4 is the date box and Command24 the save button. Saving closes the writer and reopens
    // the reader.
    program.child<QLineEdit>(program.writer(), u"Text4"_s).setText(u"2006年01月01日"_s);
    program.child<QPushButton>(program.writer(), u"Command24"_s).click();
    QTRY_VERIFY(program.reader());
    QTRY_VERIFY(!program.writer());

    // Moving the 2009 entry back to 2006 makes it the oldest, so it sorts last in the newest-first
    // order while keeping its title.
    QCOMPARE(program.titles(), QStringList({ u"2008年的事"_s, u"2007年的事"_s, u"2009年的事"_s }));
    QVERIFY(program.line(2).text().startsWith(u"2006年01月01日"_s));
    QVERIFY(program.line(2).text().endsWith(u"2009年的事"_s));
    QVERIFY(program.prompter.messages().isEmpty());
}

void TestEntryCommands::insertPastEntry()
{
    Program program;
    namespace Settings = SettingsCatalogue;
    // A default font is written into the settings file before the writer opens, so the case can
    // check that filling the date keeps it.
    QVERIFY(SettingsFile(program.folder.paths().settings())
                .write(Settings::Section::defaultFont, Settings::Key::face, u"黑体"_s));
    program.addEntry(u"春游"_s, u"2007年03月05日"_s, u"08:00:00"_s, u"旅行"_s);
    program.openReader();
    // The test clock is set so that the new time box can be checked against it.
    program.clock.set(QDateTime(QDate(2026, 12, 12), QTime(21, 34, 56)));

    program.host->trigger(u"menu204"_s);
    program.checkWriterMode(u"保存往事"_s, true);
    QCOMPARE(program.boxes(),
        (WriterFields { {}, {}, {}, false, u"2007年03月05日"_s, u"21:34:56"_s, {} }));
    QVERIFY(program.writer()->body().toPlainText().isEmpty());
    // Filling the date keeps the default font the writer opened with.
    QCOMPARE(program.writer()->body().selectionFontName(), u"黑体"_s);
}

void TestEntryCommands::writeNeedsNoEntry_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("entry menu") << u"menu205"_s;
    QTest::newRow("main menu") << u"menu101"_s;
}

void TestEntryCommands::writeNeedsNoEntry()
{
    QFETCH(QString, command);
    Program program;
    // Text is put on the reader's page so the case can see whether it survives once the writer
    // opens.
    program.openReader().pageBody().setPlainText(u"页上的字"_s);
    const QPointer<RichTextBox> page = &program.reader()->pageBody();
    program.host->trigger(command);
    // The page either closed with the reader or was emptied; the QPointer covers both.
    QVERIFY(!page || page->toPlainText().isEmpty());
    // A new entry gets the caption 保存 and no date frame.
    program.checkWriterMode(u"保存"_s, false);
    QVERIFY(program.writer()->body().toPlainText().isEmpty());
}

void TestEntryCommands::exportWritesTheShownEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    QTest::newRow("rtf name") << u"日记.rtf"_s << false;
    QTest::newRow("name without ending kept as typed") << u"日记"_s << false;
    // The old file holds more bytes than the export will. The whole-file comparison below would
    // fail if a tail were left.
    QTest::newRow("existing file replaced") << u"日记.rtf"_s << true;
}

void TestEntryCommands::exportWritesTheShownEntry()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    Program program;
    RichTextBox composed;
    composed.setPlainText(u"春天来了 "_s);
    composed.moveCursor(QTextCursor::End);
    // Two pictures, a PNG and an animated GIF at 24 by 24, are stored in the body so the export
    // must carry both.
    QVERIFY(composed.insertPicture(TestPictures::encoded("PNG")));
    QVERIFY(composed.insertPicture(TestPictures::animatedGif(), QSizeF(24, 24)));
    EntryRecord entry = program.addEntry(u"春游"_s, u"2007年03月05日"_s, u"08:00:00"_s);
    entry.body = composed.rtf();
    QVERIFY(program.context.store().updateEntry(entry.key, entry).value());
    ReaderWindow &reader = program.openReader();
    const QString target = program.folder.paths().folder() + u'/' + name;
    if (existing) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("older and longer content") > 0);
    }

    program.prompter.queueFile(target);
    program.host->trigger(u"menu203"_s);
    // Exactly one prompt is expected: a save-file dialog with its title and a filter in
    // label|pattern| form.
    QCOMPARE(program.prompter.prompts(),
        QList<ScriptedPrompter::Prompt>({ { ScriptedPrompter::Dialog::SaveFile, u"将文章导出到"_s,
            u"写字板文件(.RTF)|*.rtf|"_s, {} } }));
    QVERIFY(program.prompter.messages().isEmpty());
    // Only one 日记 file exists, under the name as typed, so no extension is added to a bare name.
    QCOMPARE(
        QDir(program.folder.paths().folder()).entryList({ u"日记*"_s }), QStringList({ name }));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file holds the reader page's RTF byte for byte. Read back, it has one object replacement
    // character per picture.
    QCOMPARE(written, reader.pageBody().rtf());
    RichTextBox readBack;
    QVERIFY(readBack.setRtf(written));
    QCOMPARE(readBack.toPlainText(), reader.pageBody().toPlainText());
    QCOMPARE(readBack.toPlainText().count(QChar::ObjectReplacementCharacter), 2);
    QCOMPARE(program.reader(), &reader);
}

void TestEntryCommands::exportFailures_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("messages");
    const QStringList failed { u"导出失败，目标文件只读或者已损坏，请更换文件名重试。"_s };
    // /proc takes no new files, even from the superuser a build may run as.
    QTest::newRow("read-only folder") << false << u"/proc/日记.rtf"_s << failed;
    // Relative targets such as this one are resolved against the program's folder in
    // exportFailures.
    QTest::newRow("missing folder") << false << u"没有的文件夹/日记.rtf"_s << failed;
    QTest::newRow("a folder's name") << false << u"user"_s << failed;
    // An empty name that is still returned as a choice is an error, whereas a cancelled dialog
    // returns nothing.
    QTest::newRow("empty name") << false << QString() << failed;
    // With nothing queued the save dialog is treated as cancelled, which gives no message.
    QTest::newRow("cancelled") << true << QString() << QStringList();
}

void TestEntryCommands::exportFailures()
{
    QFETCH(bool, cancelled);
    QFETCH(QString, target);
    QFETCH(QStringList, messages);
    Program program;
    program.addEntry(u"春游"_s, u"2007年03月05日"_s, u"08:00:00"_s);
    ReaderWindow &reader = program.openReader();
    // The folder listing is compared before and after, to show that a failed export leaves no file
    // behind.
    const QStringList before = QDir(program.folder.paths().folder()).entryList(QDir::AllEntries);
    if (!cancelled) {
        // Empty and absolute targets are passed through unchanged.
        const bool relative = !target.isEmpty() && QDir::isRelativePath(target);
        program.prompter.queueFile(
            relative ? program.folder.paths().folder() + u'/' + target : target);
    }
    program.host->trigger(u"menu203"_s);
    QCOMPARE(program.prompter.messages(), messages);
    QCOMPARE(QDir(program.folder.paths().folder()).entryList(QDir::AllEntries), before);
    QCOMPARE(program.reader(), &reader);
    QCOMPARE(reader.pageBody().toPlainText(), u"春游"_s);
}

QTEST_MAIN(TestEntryCommands)
#include "tst_EntryCommands.moc"
