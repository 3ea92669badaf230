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

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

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
        writer.findChild<QLineEdit *>(u"Text2"_s)->insert(title);
        writer.body().insertPlainText(text);
    }

    std::optional<RecoveryRecord> kept()
    {
        context.recovery().flush();
        const auto record = context.store().readRecovery();
        return record ? *record : std::nullopt;
    }

    int questionsAsked() const
    {
        return int(std::count_if(
            prompter.prompts().cbegin(), prompter.prompts().cend(), [](const auto &prompt) {
                return prompt.dialog == ScriptedPrompter::Dialog::Question;
            }));
    }

    EntryRecord addEntry(const QString &key, const QString &title)
    {
        QTextDocument body;
        body.setPlainText(title);
        const QDateTime at = QDateTime::fromString(key, u"yyyyMMddhhmmss"_s);
        const EntryRecord entry { Rtf::write(body), at.toString(u"yyyy年MM月dd日"_s),
            at.toString(u"hh:mm:ss"_s), u"晴"_s, title, key, QString(), u"1"_s };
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
    void nothingUnsavedKeepsNothing();
    void recoverFillsTheWriterAsItWas();
    void discardLetsItGo();
    void recoveredChangesSaveToTheSameEntry();
    void loginOffersOnlyAfterAnInterruption_data();
    void loginOffersOnlyAfterAnInterruption();
};

void RecoveryTest::everyWayOutKeepsTheWriter_data()
{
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
    QTRY_VERIFY(!open || !open->isVisible());

    const std::optional<RecoveryRecord> kept = program.kept();
    QVERIFY(kept);
    QCOMPARE(kept->title, u"西湖"_s);
    QCOMPARE(plainText(kept->body), u"今天去了西湖。"_s);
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
    QVERIFY(!program.kept());
    // Nothing until the edits pause; then the writer is recorded while it stays open.
    QTRY_VERIFY_WITH_TIMEOUT(program.kept(), RecoveryKeeper::pauseMs + 2000);
    QVERIFY(program.kept()->interrupted);
    QCOMPARE(plainText(program.kept()->body), u"下雨了"_s);
    QVERIFY(writer.isVisible());
}

void RecoveryTest::nothingUnsavedKeepsNothing()
{
    Program program;
    program.addEntry(u"20261212100000"_s, u"旧的"_s);
    WriterWindow &writer = program.openWriter();
    writer.findChild<QPushButton *>(u"Command27"_s)->click(); // 读出: what is stored already
    QTest::keyClick(&writer, Qt::Key_Escape);
    QVERIFY(!program.kept());

    // A saved entry takes its record away.
    WriterWindow &next = program.openWriter();
    program.write(next, u"新的"_s, u"写完了"_s);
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

    program.prompter.queueAnswer(true);
    WriterWindow &again = program.openWriter();
    QCOMPARE(program.prompter.prompts().constLast().title, RecoveryOffer::question());
    QCOMPARE(program.prompter.prompts().constLast().filter, u"恢复|放弃"_s);
    QCOMPARE(again.saveCaption(), u"保存往事"_s);
    const WriterFields fields = again.fields();
    QCOMPARE(fields.title, u"往事"_s);
    QCOMPARE(fields.date, u"2001年02月03日"_s);
    QCOMPARE(fields.time, u"04:05:06"_s);
    QCOMPARE(again.body().toPlainText(), u"很久以前"_s);

    again.findChild<QPushButton *>(u"Command24"_s)->click();
    QTRY_VERIFY(!program.writer());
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
    EntryCommands::modifyEntry(program.context);
    WriterWindow *writer = program.writer();
    QVERIFY(writer);
    writer->body().moveCursor(QTextCursor::End);
    writer->body().insertPlainText(u"，改过了"_s);
    QTest::keyClick(writer, Qt::Key_Escape);

    // Elsewhere meanwhile: an entry command works on the other entry, and a new writer opens.
    ReaderLauncher::showReader(program.context);
    program.context.store().setCurrentEntryKey(u"20261202080000"_s);
    program.prompter.queueAnswer(true);
    WriterWindow &recovered = program.openWriter();
    QCOMPARE(recovered.saveCaption(), u"保存修改"_s);
    recovered.findChild<QPushButton *>(u"Command24"_s)->click();
    QTRY_VERIFY(!program.writer());

    const auto first = program.context.store().findEntry(u"20261201080000"_s);
    QVERIFY(first.ok() && first->has_value());
    QCOMPARE(plainText((*first)->body), u"第一篇，改过了"_s);
    const auto second = program.context.store().findEntry(u"20261202080000"_s);
    QCOMPARE(plainText((*second)->body), u"第二篇"_s);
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
    const RecoveryRecord record { interrupted, int(WriterMode::New), QString(), u"晴"_s, u"停电"_s,
        QString(), false, QString(), QString(), Rtf::write(body) };
    QVERIFY(program.context.store().writeRecovery(record).ok());

    auto *cover = new CoverWindow(program.context);
    cover->show();
    cover->findChild<ClickableLabel *>(u"Label5"_s)->click();
    auto *login = qobject_cast<LoginDialog *>(program.context.windows().login.data());
    QVERIFY(login);
    program.prompter.queueAnswer(true);
    login->findChild<QLineEdit *>(u"Text1"_s)->setText(u"574"_s);
    login->findChild<QPushButton *>(u"Command1"_s)->click();

    QCOMPARE(program.questionsAsked(), interrupted ? 1 : 0);
    WriterWindow *writer = program.writer();
    QCOMPARE(writer != nullptr, interrupted);
    if (writer) {
        QCOMPARE(writer->body().toPlainText(), u"停电前写的"_s);
        QCOMPARE(writer->fields().title, u"停电"_s);
        QTRY_VERIFY(!program.context.windows().reader);
    } else {
        QVERIFY(program.context.windows().reader);
        QVERIFY(program.kept()); // still offered when the writer next opens
    }
}

QTEST_MAIN(RecoveryTest)
#include "tst_Recovery.moc"
