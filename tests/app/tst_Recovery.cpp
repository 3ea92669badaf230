/*
 * Tests the writer's recovery record. When the writer is left by any route, or when editing pauses
 * while it stays open, its unsaved fields and body are written to the store. They are offered back
 * through a question the next time a writer opens, or at login after an interrupted run. Program
 * adds a menu host and helpers to TestProgram. kept() flushes the context's recovery keeper before
 * reading the store, so pending writes are seen. Answers are queued on the scripted prompter
 * before the action that asks, and they decide whether the record is restored or dropped.
 */
#include "app/CoverWindow.h"
#include "app/DesignerLauncher.h"
#include "app/EntryCommands.h"
#include "app/LoginDialog.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/RecoveryOffer.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "format/Rtf.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "support/TestProgram.h"
#include "writer/RecoveryKeeper.h"
#include "writer/WriterWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Parses RTF bytes into a throwaway document, so body checks compare text and ignore formatting.
QString plainText(const QByteArray &rtf)
{
    QTextDocument document;
    Rtf::read(rtf, document);
    return document.toPlainText();
}

class Program : public TestProgram
{
public:
    Program()
        : host(new MenuHost(context))
    { }

    WriterWindow *writer() { return qobject_cast<WriterWindow *>(context.windows().writer.data()); }

    WriterWindow &openWriter(WriterMode mode = WriterMode::New)
    {
        return WriterLauncher::showWriter(context, mode);
    }

    // As the user would: a title typed into its box and text into the body.
    void write(WriterWindow &writer, const QString &title, const QString &text)
    {
        // Inserts at the cursors, so the title and text add to whatever the boxes already hold.
        writer.findChild<QLineEdit *>(u"Text2"_s)->insert(title);
        writer.body().insertPlainText(text);
    }

    std::optional<RecoveryRecord> kept()
    {
        // Flushes first so that a pending write reaches the store. A failed read returns nullopt
        // just as a missing record does, so the tests cannot tell the two apart.
        context.recovery().flush();
        const auto record = context.store().readRecovery();
        return record ? *record : std::nullopt;
    }

    int questionsAsked() const
    {
        // Counts only Question prompts; the messages the prompter shows are checked separately.
        return int(std::count_if(
            prompter.prompts().cbegin(), prompter.prompts().cend(), [](const auto &prompt) {
                return prompt.dialog == ScriptedPrompter::Dialog::Question;
            }));
    }

    EntryRecord addEntry(const QString &key, const QString &title)
    {
        QTextDocument body;
        body.setPlainText(title);
        // The key gives the entry's date and time fields; "20261212100000" becomes 2026年12月12日 and
        // 10:00:00. The body's plain text is the title.
        const QDateTime at = QDateTime::fromString(key, u"yyyyMMddhhmmss"_s);
        const EntryRecord entry { Rtf::write(body), at.toString(u"yyyy年MM月dd日"_s),
            at.toString(u"hh:mm:ss"_s), u"晴"_s, title, key, QString(), u"1"_s };
        // QVERIFY returns from the function it is in, so it sits in an immediately invoked void
        // lambda while the helper still returns the entry.
        [&] { QVERIFY(context.store().insertEntry(entry).ok()); }();
        return entry;
    }

    MenuHost *host;
};

using Leave = std::function<void(Program &, WriterWindow &)>;

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void everyWayOutKeepsTheWriter_data();
    void everyWayOutKeepsTheWriter();
    void aPauseInEditingKeepsIt();
    void steadyTypingIsKeptWhileItGoesOn();
    void nothingUnsavedKeepsNothing();
    void recoverFillsTheWriterAsItWas();
    void discardLetsItGo();
    void recoveredChangesSaveToTheSameEntry();
    void recoveryOnAnotherEntryComesBackWhole_data();
    void recoveryOnAnotherEntryComesBackWhole();
    void loginOffersOnlyAfterAnInterruption_data();
    void loginOffersOnlyAfterAnInterruption();
};

void RecoveryTest::everyWayOutKeepsTheWriter_data()
{
    // Six exits: two keys, the exit, cover and reading menu lines, and the contents designer's
    // Command1.
    QTest::addColumn<Leave>("leave");
    QTest::newRow("Esc") << Leave(
        [](Program &, WriterWindow &writer) { QTest::keyClick(&writer, Qt::Key_Escape); });
    QTest::newRow("Alt+F4") << Leave([](Program &, WriterWindow &writer) {
        QTest::keyClick(&writer, Qt::Key_F4, Qt::AltModifier);
    });
    QTest::newRow("退出") << Leave(
        [](Program &p, WriterWindow &) { p.host->trigger(u"menu118"_s); });
    QTest::newRow("封面") << Leave(
        [](Program &p, WriterWindow &) { p.host->trigger(u"menu120"_s); });
    QTest::newRow("阅读") << Leave(
        [](Program &p, WriterWindow &) { p.host->trigger(u"menu102"_s); });
    QTest::newRow("目录 designer's 确定") << Leave([](Program &p, WriterWindow &) {
        DesignerLauncher::showContentsDesigner(p.context);
        p.context.windows().contentsDesigner->findChild<QPushButton *>(u"Command1"_s)->click();
    });
}

void RecoveryTest::everyWayOutKeepsTheWriter()
{
    QFETCH(Leave, leave);
    Program program;
    WriterWindow &writer = program.openWriter();
    program.write(writer, u"西湖"_s, u"今天去了西湖。"_s);
    const QPointer<WriterWindow> open = &writer;
    leave(program, writer);
    // The writer may be deleted or only hidden, and either counts as gone.
    QTRY_VERIFY(!open || !open->isVisible());

    const std::optional<RecoveryRecord> kept = program.kept();
    QVERIFY(kept);
    QCOMPARE(kept->title, u"西湖"_s);
    QCOMPARE(plainText(kept->body), u"今天去了西湖。"_s);
    // The mode is stored as an int, so it is compared as WriterMode::New converted to int.
    QCOMPARE(kept->mode, int(WriterMode::New));
    // Left as the user chose, not cut short.
    QVERIFY(!kept->interrupted);
    // Leaving asks nothing.
    QCOMPARE(program.questionsAsked(), 0);
    QVERIFY(program.prompter.messages().isEmpty());
}

void RecoveryTest::aPauseInEditingKeepsIt()
{
    Program program;
    WriterWindow &writer = program.openWriter();
    program.write(writer, u"雨"_s, u"下雨了"_s);
    // Right after typing, a flush still finds no record, so flushing only pushes writes already
    // pending and does not start one.
    QVERIFY(!program.kept());
    // Nothing until the edits pause; then the writer is recorded while it stays open.
    QTRY_VERIFY_WITH_TIMEOUT(program.kept(), RecoveryKeeper::pauseMs + 2000);
    // A record taken while the writer is still open is marked interrupted, unlike one taken on
    // leaving.
    QVERIFY(program.kept()->interrupted);
    QCOMPARE(plainText(program.kept()->body), u"下雨了"_s);
    QVERIFY(writer.isVisible());
}

void RecoveryTest::steadyTypingIsKeptWhileItGoesOn()
{
    Program program;
    WriterWindow &writer = program.openWriter();
    // The program's waits scaled down; a character comes well within the pause, as the phrases
    // of an input method do.
    constexpr int pauseMs = 300;
    constexpr int longestWaitMs = 600;
    constexpr int typingGapMs = 100;
    // Both waits are found by object name. The longest wait limits how long steady typing can hold
    // back a record that the pause never triggers.
    writer.findChild<QTimer *>(u"RecoveryPause"_s)->setInterval(pauseMs);
    writer.findChild<QTimer *>(u"RecoveryLongestWait"_s)->setInterval(longestWaitMs);
    QElapsedTimer typing;
    typing.start();
    int typed = 0;
    // This runs for 3 × 600 = 1800 ms with 100 ms gaps, about 18 characters. Every gap is shorter
    // than the 300 ms pause, so the pause alone never fires.
    while (typing.elapsed() < 3 * longestWaitMs) {
        writer.body().insertPlainText(u"字"_s);
        ++typed;
        QTest::qWait(typingGapMs);
    }
    // Kept while the typing never paused, and not long before it was stopped.
    const std::optional<RecoveryRecord> kept = program.kept();
    QVERIFY(kept);
    QVERIFY(kept->interrupted);
    const qsizetype keptCharacters = plainText(kept->body).size();
    // This allows the record to lag by 2 × 600 / 100 = 12 characters; with 18 typed, at least 6
    // must be kept.
    QVERIFY2(keptCharacters >= typed - 2 * longestWaitMs / typingGapMs,
        qPrintable(u"%1 of %2 characters kept"_s.arg(keptCharacters).arg(typed)));
}

void RecoveryTest::nothingUnsavedKeepsNothing()
{
    Program program;
    program.addEntry(u"20261212100000"_s, u"旧的"_s);
    WriterWindow &writer = program.openWriter();
    writer.findChild<QPushButton *>(u"Command27"_s)->click(); // 读出: what is stored already
    QTest::keyClick(&writer, Qt::Key_Escape);
    // The writer holds only what is already stored, so leaving it writes no record.
    QVERIFY(!program.kept());

    // A saved entry takes its record away, once there is one.
    WriterWindow &next = program.openWriter();
    // A 10 ms pause makes the record appear almost at once, so the save below has one to remove.
    next.findChild<QTimer *>(u"RecoveryPause"_s)->setInterval(10);
    program.write(next, u"新的"_s, u"写完了"_s);
    QTRY_VERIFY(program.kept());
    next.findChild<QPushButton *>(u"Command24"_s)->click();
    QTRY_VERIFY(!program.writer());
    QVERIFY(!program.kept());
}

void RecoveryTest::recoverFillsTheWriterAsItWas()
{
    Program program;
    WriterWindow &writer = program.openWriter(WriterMode::Past);
    writer.setDateTime(u"2001年02月03日"_s, u"04:05:06"_s);
    program.write(writer, u"往事"_s, u"很久以前"_s);
    program.host->trigger(u"menu102"_s); // 阅读

    // The answer is queued before opening because the writer asks as soon as it opens.
    program.prompter.queueAnswer(true);
    WriterWindow &again = program.openWriter();
    // The question names the record's mode, its date and its title; the filter offers 恢复 and 放弃.
    QCOMPARE(program.prompter.prompts().constLast().title,
        u"上次没有保存的往事（2001年02月03日，《往事》）已找回。要恢复吗？"_s);
    QCOMPARE(program.prompter.prompts().constLast().filter, u"恢复|放弃"_s);
    QCOMPARE(again.saveCaption(), u"保存往事"_s);
    const WriterFields fields = again.fields();
    QCOMPARE(fields.title, u"往事"_s);
    QCOMPARE(fields.date, u"2001年02月03日"_s);
    QCOMPARE(fields.time, u"04:05:06"_s);
    QCOMPARE(again.body().toPlainText(), u"很久以前"_s);

    again.findChild<QPushButton *>(u"Command24"_s)->click();
    QTRY_VERIFY(!program.writer());
    // The restored 往事 saves under the key built from its own date and time, 2001-02-03 04:05:06.
    const auto saved = program.context.store().findEntry(u"20010203040506"_s);
    QVERIFY(saved.ok() && saved->has_value());
    QCOMPARE((*saved)->title, u"往事"_s);
    QVERIFY(!program.kept());
}

void RecoveryTest::discardLetsItGo()
{
    Program program;
    program.write(program.openWriter(), u"不要了"_s, u"草稿"_s);
    program.host->trigger(u"menu102"_s);
    QVERIFY(program.kept());

    WriterWindow &again = program.openWriter(); // no answer queued: 放弃
    // Declining removes the record, so the next writer opens empty and asks nothing more.
    QCOMPARE(program.questionsAsked(), 1);
    QVERIFY(again.body().toPlainText().isEmpty());
    QVERIFY(!program.kept());
    QTest::keyClick(&again, Qt::Key_Escape);
    program.openWriter();
    QCOMPARE(program.questionsAsked(), 1);
}

void RecoveryTest::recoveredChangesSaveToTheSameEntry()
{
    Program program;
    program.addEntry(u"20261201080000"_s, u"第一篇"_s);
    program.addEntry(u"20261202080000"_s, u"第二篇"_s);
    ReaderWindow &reader = ReaderLauncher::showReader(program.context);
    reader.findChild<ClickableLabel *>(u"my(1)"_s)->click(); // 第一篇, the older
    QCOMPARE(reader.markedEntryKey(), u"20261201080000"_s);
    // Opens a 修改 writer on the marked entry; pressing Esc after the edit leaves a record.
    EntryCommands::modifyEntry(program.context);
    WriterWindow *writer = program.writer();
    QVERIFY(writer);
    writer->body().moveCursor(QTextCursor::End);
    writer->body().insertPlainText(u"，改过了"_s);
    QTest::keyClick(writer, Qt::Key_Escape);

    // Elsewhere meanwhile: 修改 on the other entry asks before the writer shows either.
    ReaderWindow &again = ReaderLauncher::showReader(program.context);
    again.findChild<ClickableLabel *>(u"my(0)"_s)->click(); // 第二篇
    program.prompter.queueAnswer(true);
    EntryCommands::modifyEntry(program.context);
    // The question names the recovered entry and says that the entry now marked will not be
    // modified.
    QCOMPARE(program.prompter.prompts().constLast().title,
        u"上次没有保存的修改（《第一篇》）已找回。恢复它，就不修改现在选的《第二篇》。要恢复吗？"_s);
    WriterWindow &recovered = *program.writer();
    QCOMPARE(recovered.saveCaption(), u"保存修改"_s);
    QCOMPARE(recovered.body().toPlainText(), u"第一篇，改过了"_s);
    recovered.findChild<QPushButton *>(u"Command24"_s)->click();
    QTRY_VERIFY(!program.writer());

    const auto first = program.context.store().findEntry(u"20261201080000"_s);
    QVERIFY(first.ok() && first->has_value());
    // The save goes to the recovered entry's key, and the other entry keeps its body.
    QCOMPARE(plainText((*first)->body), u"第一篇，改过了"_s);
    const auto second = program.context.store().findEntry(u"20261202080000"_s);
    QCOMPARE(plainText((*second)->body), u"第二篇"_s);
}

void RecoveryTest::recoveryOnAnotherEntryComesBackWhole_data()
{
    QTest::addColumn<bool>("recover");
    QTest::newRow("恢复") << true;
    QTest::newRow("放弃") << false;
}

// Changes to 乙 kept unsaved; then 插入往事 on 甲: 乙 comes back with its own date and time and is
// saved where it is, or 甲's past event opens as chosen.
void RecoveryTest::recoveryOnAnotherEntryComesBackWhole()
{
    QFETCH(bool, recover);
    Program program;
    program.addEntry(u"20261212093000"_s, u"甲"_s);
    program.addEntry(u"20010101080000"_s, u"乙"_s);
    ReaderWindow &reader = ReaderLauncher::showReader(program.context);
    reader.findChild<ClickableLabel *>(u"my(1)"_s)->click(); // 乙, the older
    EntryCommands::modifyEntry(program.context);
    program.writer()->body().moveCursor(QTextCursor::End);
    program.writer()->body().insertPlainText(u"，补一句"_s);
    program.host->trigger(u"menu102"_s); // 阅读

    // The reader now open is taken from the context instead of reusing the reference held from
    // before the writer was opened.
    ReaderWindow &back = *qobject_cast<ReaderWindow *>(program.context.windows().reader.data());
    back.findChild<ClickableLabel *>(u"my(0)"_s)->click(); // 甲
    program.prompter.queueAnswer(recover);
    EntryCommands::insertPastEntry(program.context);
    // The question names the recovered entry and the marked entry's date, where the 往事 would have
    // gone.
    QCOMPARE(program.prompter.prompts().constLast().title,
        u"上次没有保存的修改（《乙》）已找回。恢复它，就不在2026年12月12日插入往事。要恢复吗？"_s);
    WriterWindow &writer = *program.writer();
    const WriterFields fields = writer.fields();
    const QString caption = recover ? u"保存修改"_s : u"保存往事"_s;
    QCOMPARE(writer.saveCaption(), caption);
    // The host's save line carries the same caption as the writer's button.
    QCOMPARE(program.host->findChild<QAction *>(u"menu308"_s)->text(), caption);
    if (!recover) {
        // Declining opens 甲's 往事 on 甲's date but at 10:00:00, not at 09:30:00 from 甲's key, and
        // drops the record.
        QCOMPARE(fields.date, u"2026年12月12日"_s);
        QCOMPARE(fields.time, u"10:00:00"_s);
        QVERIFY(writer.body().toPlainText().isEmpty());
        QVERIFY(!program.kept());
        return;
    }
    QCOMPARE(fields.title, u"乙"_s);
    QCOMPARE(fields.date, u"2001年01月01日"_s);
    QCOMPARE(fields.time, u"08:00:00"_s);
    writer.findChild<QPushButton *>(u"Command24"_s)->click();
    QTRY_VERIFY(!program.writer());
    const auto changed = program.context.store().findEntry(u"20010101080000"_s);
    QVERIFY(changed.ok() && changed->has_value());
    // Accepting saves the change under 乙's own key and leaves 甲 untouched.
    QCOMPARE(plainText((*changed)->body), u"乙，补一句"_s);
    const auto untouched = program.context.store().findEntry(u"20261212093000"_s);
    QCOMPARE(plainText((*untouched)->body), u"甲"_s);
}

void RecoveryTest::loginOffersOnlyAfterAnInterruption_data()
{
    QTest::addColumn<bool>("interrupted");
    QTest::newRow("the program was cut short") << true;
    QTest::newRow("the writer was left") << false;
}

void RecoveryTest::loginOffersOnlyAfterAnInterruption()
{
    QFETCH(bool, interrupted);
    Program program;
    QTextDocument body;
    body.setPlainText(u"停电前写的"_s);
    // The record is written straight to the store, with only the interrupted flag differing
    // between rows.
    const RecoveryRecord record { interrupted, int(WriterMode::New), QString(), u"晴"_s, u"停电"_s,
        QString(), false, QString(), QString(), Rtf::write(body) };
    QVERIFY(program.context.store().writeRecovery(record).ok());

    auto *cover = new CoverWindow(program.context);
    cover->show();
    cover->findChild<ClickableLabel *>(u"Label5"_s)->click();
    auto *login = qobject_cast<LoginDialog *>(program.context.windows().login.data());
    QVERIFY(login);
    // Queued before login, since an interrupted record is asked about as soon as login succeeds.
    program.prompter.queueAnswer(true);
    login->findChild<QLineEdit *>(u"Text1"_s)->setText(u"574"_s);
    login->findChild<QPushButton *>(u"Command1"_s)->click();

    // Only an interrupted record is offered at login; restoring it opens the writer and the reader
    // closes.
    QCOMPARE(program.questionsAsked(), interrupted ? 1 : 0);
    WriterWindow *writer = program.writer();
    QCOMPARE(writer != nullptr, interrupted);
    if (writer) {
        QCOMPARE(writer->body().toPlainText(), u"停电前写的"_s);
        QCOMPARE(writer->fields().title, u"停电"_s);
        QTRY_VERIFY(!program.context.windows().reader);
    } else {
        QVERIFY(program.context.windows().reader);
        // An uninterrupted record is not asked about at login and stays in the store.
        QVERIFY(program.kept()); // still offered when the writer next opens
    }
}

// Creates the QApplication and runs each private slot, once per data row where a slot has rows.
QTEST_MAIN(RecoveryTest)
#include "tst_Recovery.moc"
