/*
 * Drives the data-tool menu commands (backup, restore, compaction, data size and recovery key)
 * through MenuHost::trigger. A ScriptedPrompter answers the file, password, choice and printer
 * prompts in the order they are queued, and records every prompt and message. Each test builds a
 * Program on a fresh folder holding one entry, triggers an item, then checks the exact messages,
 * the prompts asked, the diary's bytes and the surviving entry keys. Rows that need a diary in use
 * hold a second Sqlite connection in an exclusive transaction, scoped to a block so that the lock
 * ends before the final checks.
 */
#include "app/CompactDialog.h"
#include "app/DataTools.h"
#include "app/MenuHost.h"
#include "app/RecoveryKeyDialog.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryUnlock.h"
#include "storage/PasswordKey.h"
#include "storage/RecoveryKey.h"
#include "storage/Sqlite.h"
#include "support/CheapPasswordCost.h"
#include "support/TestProgram.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// keys() lists entry keys in ascending order, so tests can check whether the one entry inserted
// here survived, was deleted or came back.
class Program : public TestProgram
{
public:
    Program()
        : host(new MenuHost(context))
    {
        // The sixth field, "20261212100000", is the key that keys() later returns and that
        // deleteEntry() removes.
        store().insertEntry({ "{\\rtf1 a}", u"2026年12月12日"_s, u"10:00:00"_s, u"晴"_s, u"一"_s,
            u"20261212100000"_s, QString(), u"0"_s });
    }

    DiaryStore &store() { return context.store(); }
    QString diary() const { return folder.paths().database(); }
    // Builds a path directly under the temporary folder's root rather than in the user folder,
    // whose file list compaction() checks.
    QString outside(const QString &name) const { return folder.paths().folder() + u'/' + name; }
    QStringList keys()
    {
        QStringList found;
        const auto lines = store().listEntries(EntryList::all(SortOrder::Ascending));
        for (const EntrySummary &line : *lines)
            found.append(line.key);
        return found;
    }
    // Null when no compact window is open, which the QTRY checks use to wait for the dialog to
    // close.
    CompactDialog *compactDialog()
    {
        return qobject_cast<CompactDialog *>(context.windows().compact.data());
    }

    MenuHost *host;
};

} // namespace

class TestDataTools : public QObject
{
    Q_OBJECT

private slots:
    void backupAndRestore();
    void cancelSaysNothing();
    void failuresLeaveDiary_data();
    void failuresLeaveDiary();
    void backupUnderAnotherPassword_data();
    void backupUnderAnotherPassword();
    void adviceDialog();
    void compaction_data();
    void compaction();
    void dataSize_data();
    void dataSize();
    void dataSizeWithoutDiary();
    void recoveryKeyFromTheMenu_data();
    void recoveryKeyFromTheMenu();
    void recoveryKeySheet();
};

// The backup must equal the diary byte for byte. Restoring it after the entry is deleted must
// bring the entry back. The file name carries spaces and non-Latin characters.
void TestDataTools::backupAndRestore()
{
    Program program;
    const QString backup = program.outside(u"我的 日记 备份.mybak"_s);
    program.prompter.queueFile(backup);
    program.host->trigger(u"menu111"_s);
    // Messages arrive only when the copy ends, so the check waits for them.
    QTRY_COMPARE(program.prompter.messages(), QStringList { u"备份成功"_s });
    QCOMPARE(TempAppFolder::readFile(backup), TempAppFolder::readFile(program.diary()));

    QVERIFY(*program.store().deleteEntry(u"20261212100000"_s));
    program.prompter.queueFile(backup);
    program.host->trigger(u"menu112"_s);
    // The prompter's messages accumulate, so the restore's report follows the backup's.
    QTRY_COMPARE(program.prompter.messages(), QStringList({ u"备份成功"_s, u"还原成功"_s }));
    QCOMPARE(program.keys(), QStringList { u"20261212100000"_s });
    using Prompt = ScriptedPrompter::Prompt;
    const QString filter = u"数据文件(.mybak)|*.mybak|"_s;
    // Save and open dialogs both use the same ".mybak" filter, and each prompt has an empty fourth
    // field.
    QCOMPARE(program.prompter.prompts(),
        QList<Prompt>({ { ScriptedPrompter::Dialog::SaveFile, u"数据备份到"_s, filter, {} },
            { ScriptedPrompter::Dialog::OpenFile, u"将该数据还原"_s, filter, {} } }));
}

// With no file queued, both file prompts come back empty, as after a cancel. Neither command
// starts a copy or reports anything.
void TestDataTools::cancelSaysNothing()
{
    Program program;
    QWidget &owner = program.host->owner();
    program.host->trigger(u"menu111"_s);
    program.host->trigger(u"menu112"_s);
    QCOMPARE(program.prompter.prompts().size(), 2);
    // A copy shows its wait dialog as it starts and reports only when it ends: none started.
    QVERIFY(!owner.findChild<QDialog *>(u"WaitDialog"_s));

    // A file chosen, the same command starts at once and its report is the only one.
    program.prompter.queueFile(program.outside(u"a.mybak"_s));
    program.host->trigger(u"menu111"_s);
    QVERIFY(owner.findChild<QDialog *>(u"WaitDialog"_s));
    QTRY_COMPARE(program.prompter.messages(), QStringList { u"备份成功"_s });
}

// Columns: the menu item, a file name under outside(), whether another connection holds the diary,
// and the single message expected. The first row's message expects "user" at that place to be a
// folder.
void TestDataTools::failuresLeaveDiary_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup into a folder")
        << u"menu111"_s << u"user"_s << false
        << u"备份失败\n无法写入备份文件：这是一个文件夹，不是文件。"_s;
    QTest::newRow("restore from a missing name")
        << u"menu112"_s << u"没有 这个.mybak"_s << false
        << u"还原失败\n无法读取备份文件。\n日记本没有改变。"_s;
    QTest::newRow("restore from a file that is not a diary")
        << u"menu112"_s << u"说明 文字.mybak"_s << false
        << u"还原失败\n文件已损坏，或者不是用本程序的密钥加密的日记。\n日记本没有改变。"_s;
    // Rows with inUse expect StoreError::lockedCause() word for word, for backup and restore
    // alike.
    QTest::newRow("backup while another program writes")
        << u"menu111"_s << u"新 备份.mybak"_s << true << StoreError::lockedCause();
    QTest::newRow("restore while another program writes")
        << u"menu112"_s << u"旧 备份.mybak"_s << true << StoreError::lockedCause();
}

void TestDataTools::failuresLeaveDiary()
{
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(bool, inUse);
    QFETCH(QString, message);
    Program program;
    // The non-diary file serves the third row. The copy of the diary serves the last row, so its
    // restore has a valid file and meets only the lock.
    program.folder.writeFile(program.outside(u"说明 文字.mybak"_s), "not a diary\n");
    QVERIFY(QFile::copy(program.diary(), program.outside(u"旧 备份.mybak"_s)));
    const QByteArray before = TempAppFolder::readFile(program.diary());
    {
        // The other connection lives only inside this block. Its exclusive transaction ends before
        // the bytes and keys are read after the block.
        Sqlite::Connection other;
        if (inUse)
            QVERIFY(other.open(program.diary(), DatabaseKey::builtIn(), false)
                && other.execute("BEGIN EXCLUSIVE"));
        program.prompter.queueFile(program.outside(file));
        program.host->trigger(item);
        QTRY_COMPARE(program.prompter.messages(), QStringList { message });
    }
    // Every row must leave the diary's bytes as they were, and its one entry in place.
    QCOMPARE(TempAppFolder::readFile(program.diary()), before);
    QCOMPARE(program.keys(), QStringList { u"20261212100000"_s });
}

void TestDataTools::backupUnderAnotherPassword_data()
{
    // An empty optional means the password prompt was cancelled. Rows whose text ends in "recovery
    // key" are replaced in the test by real recovery codes.
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QString>("message");
    // The spaces around the old password still lead to a successful restore, so the typed text is
    // accepted with them.
    QTest::newRow("the backup's password") << std::optional(u" 旧的密码 "_s) << u"还原成功"_s;
    QTest::newRow("the diary's password") << std::optional(
        u"新的密码"_s) << u"还原失败\n输入的密码不是这份备份的密码。\n日记本没有改变。"_s;
    QTest::newRow("cancelled") << std::optional<QString>()
                               << u"还原失败\n没有输入这份备份的密码。\n日记本没有改变。"_s;
    // The recovery keys of the two keys the diary had, by name.
    QTest::newRow("the backup's recovery key")
        << std::optional(u"old recovery key"_s) << u"还原成功"_s;
    QTest::newRow("the diary's recovery key")
        << std::optional(u"new recovery key"_s)
        << u"还原失败\n输入的恢复密钥不是这份备份的恢复密钥。\n日记本没有改变。"_s;
    QTest::newRow("a miscopied recovery key")
        << std::optional(u"miscopied old recovery key"_s)
        << u"还原失败\n恢复密钥有误，请检查是否抄错。\n日记本没有改变。"_s;
}

// A backup made before the password changed is put under the diary's key as it comes back, so
// that the diary keeps opening with the password its user knows now.
void TestDataTools::backupUnderAnotherPassword()
{
    QFETCH(std::optional<QString>, typed);
    QFETCH(QString, message);
    Program program;
    const PasswordKey::Cost cost = cheapPasswordCost();
    program.context.setPasswordCost(cost);
    const std::optional<DatabaseKey> oldKey = PasswordKey::fresh(u"旧的密码"_s, cost);
    const std::optional<DatabaseKey> newKey = PasswordKey::fresh(u"新的密码"_s, cost);
    // The diary moves from the built-in key to oldKey and is copied as the backup, then moves on
    // to newKey. The diary is opened under newKey with its entry deleted, so only the backup still
    // holds the entry, under oldKey.
    QVERIFY(DiaryMaintenance(program.diary(), DatabaseKey::builtIn()).reencrypt(*oldKey).ok());
    const QString backup = program.outside(u"去年.mybak"_s);
    QVERIFY(QFile::copy(program.diary(), backup));
    QVERIFY(DiaryMaintenance(program.diary(), *oldKey).reencrypt(*newKey).ok());
    program.context.openDiary(*newKey);
    QVERIFY(*program.store().deleteEntry(u"20261212100000"_s));
    const QByteArray before = TempAppFolder::readFile(program.diary());

    // The placeholder becomes the code of the old or new key. "miscopied" swaps the second
    // character between Z and Y, e.g. "AZ…" becomes "AY…" and "AB…" becomes "AZ…", so the code is
    // wrong by one character. Lowercasing makes every row also check that a code typed in lower
    // case is read.
    if (typed && typed->endsWith(u"recovery key"_s)) {
        QString code = RecoveryKey::code(typed->contains(u"old"_s) ? *oldKey : *newKey);
        if (typed->startsWith(u"miscopied"_s))
            code[1] = code[1] == u'Z' ? u'Y' : u'Z';
        typed = code.toLower();
    }

    program.prompter.queueFile(backup);
    program.prompter.queuePassword(typed);
    program.host->trigger(u"menu112"_s);
    QTRY_COMPARE(program.prompter.messages(), QStringList { message });
    // The last prompt asked is always the password prompt for the backup, whatever was typed.
    QCOMPARE(program.prompter.prompts().last(),
        (ScriptedPrompter::Prompt { ScriptedPrompter::Dialog::Password, u"还原数据"_s,
            u"这份备份是用另一个密码加密的，请输入当时的密码或恢复密钥："_s, {} }));
    if (message.startsWith(u"还原失败"_s)) {
        QCOMPARE(TempAppFolder::readFile(program.diary()), before);
        return;
    }
    QCOMPARE(program.keys(), QStringList { u"20261212100000"_s });
    // After a successful restore the diary opens with the current password and not with the
    // backup's, so the restored file was re-keyed.
    QVERIFY(DiaryUnlock::tryPassword(program.diary(), u"新的密码"_s, cost)->opened);
    QVERIFY(!DiaryUnlock::tryPassword(program.diary(), u"旧的密码"_s, cost)->opened);
}

// Compaction first shows the modal advice dialog. Cancel closes it with no message at all.
void TestDataTools::adviceDialog()
{
    Program program;
    program.host->trigger(u"menu113"_s);
    CompactDialog *dialog = program.compactDialog();
    QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
    QCOMPARE(dialog->objectName(), u"Dialog4"_s);
    QCOMPARE(dialog->windowTitle(), u"忠告"_s);
    auto *text = dialog->findChild<QPlainTextEdit *>(u"Text1"_s);
    QVERIFY(text && text->isReadOnly());
    const QStringList lines = text->toPlainText().split(u'\n');
    QCOMPARE(lines.first(), u"执行本操作前，请仔细阅读下面文字。"_s);
    QCOMPARE(lines[7], u"    压缩过程中如遇停电，则可能会引起数据损坏。特别是数"_s);
    QCOMPARE(lines[11], u"（1）如果数据文件\"user.dbf\"不是很大，请不要执行本操作。"_s);
    QCOMPARE(lines.mid(lines.size() - 2),
        QStringList({ u" "_s, u"点击确定将压缩数据，点击取消将退出操作"_s }));

    // The same paper colour is used for the dialog's window, the text's base and the cancel
    // button.
    const QColor paper(222, 222, 197);
    QCOMPARE(dialog->palette().color(QPalette::Window), paper);
    QCOMPARE(text->palette().color(QPalette::Base), paper);
    auto *ok = dialog->findChild<QPushButton *>(u"OKButton"_s);
    auto *cancel = dialog->findChild<QPushButton *>(u"CancelButton"_s);
    QCOMPARE(ok->text(), u"确定"_s);
    QCOMPARE(cancel->text(), u"取消"_s);
    QCOMPARE(cancel->palette().color(QPalette::Button), paper);

    cancel->click();
    QTRY_VERIFY(!program.compactDialog());
    QVERIFY(program.prompter.messages().isEmpty());
}

// "whole" is the normal diary, "in use" is locked by another connection, and "damaged" is
// overwritten with bytes that are not a diary.
void TestDataTools::compaction_data()
{
    QTest::addColumn<QString>("diary");
    QTest::addColumn<QString>("message");
    QTest::newRow("compacted") << u"whole"_s << u"压缩数据成功"_s;
    QTest::newRow("in use by another program") << u"in use"_s << StoreError::lockedCause();
    QTest::newRow("damaged") << u"damaged"_s
                             << u"压缩数据失败,如果出现运行错误，请还原您的备份。\n"
                                u"文件已损坏，或者不是用本程序的密钥加密的日记。\n"
                                u"日记本没有改变。"_s;
}

void TestDataTools::compaction()
{
    QFETCH(QString, diary);
    QFETCH(QString, message);
    Program program;
    if (diary == u"damaged"_s)
        program.folder.writeFile(program.diary(), QByteArray(65536, 'z'));
    const QByteArray before = TempAppFolder::readFile(program.diary());
    {
        Sqlite::Connection other;
        if (diary == u"in use"_s)
            QVERIFY(other.open(program.diary(), DatabaseKey::builtIn(), false)
                && other.execute("BEGIN EXCLUSIVE"));
        program.host->trigger(u"menu113"_s);
        // The OK button starts the compaction that the advice dialog put off.
        program.compactDialog()->findChild<QPushButton *>(u"OKButton"_s)->click();
        QTRY_COMPARE(program.prompter.messages(), QStringList { message });
        QTRY_VERIFY(!program.compactDialog());
    }
    // Only a compacted diary may change its bytes. The locked and damaged rows must leave the file
    // exactly as it was.
    QCOMPARE(TempAppFolder::readFile(program.diary()) == before, diary != u"whole"_s);
    // In every row the user folder ends with only user.dbf, so compaction leaves no other file
    // behind there.
    QCOMPARE(QDir(program.folder.paths().userFolder()).entryList(QDir::Files),
        QStringList { u"user.dbf"_s });
    // A damaged diary has no entries to list, so its keys are not checked.
    if (diary != u"damaged"_s)
        QCOMPARE(program.keys(), QStringList { u"20261212100000"_s });
}

void TestDataTools::dataSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("1 048 576") << qint64(1048576) << u"目前数据有 1.00MB"_s;
    QTest::newRow("5 242 880") << qint64(5242880) << u"目前数据有 5.00MB"_s;
    QTest::newRow("100 000") << qint64(100000) << u"目前数据有 0.10MB"_s;
    QTest::newRow("past 4 GB") << (qint64(4) << 30) + 1048576 << u"目前数据有 4097.00MB"_s;
}

void TestDataTools::dataSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, firstLine);
    Program program;
    QFile diary(program.diary());
    // Only the file's length changes here, so the report follows the file size and not its
    // contents.
    QVERIFY(diary.resize(bytes));
    program.host->trigger(u"menu1151"_s);
    QCOMPARE(program.prompter.messages().size(), 1);
    // Everything after the first line is fixed, ending with the diary's path in native separators.
    QCOMPARE(program.prompter.messages().first(),
        firstLine
            + u"\n\nVellumine数据最大允许2048MB(2GB)\n\n如果仅仅记录文字,那么10MB恐怕够记一辈子了"
              "\n\n加入图片与QQ表情是数据变得庞大的根源。\n\n如果您把Vellumine当成相册使用,"
              "请务必经常查看数据大小。\n\n当数据文件在1500MB左右时,你有两种选择\n\n(1)"
              "停止加入图片 或者\n\n(2)把另一份Vellumine当成第二册,另起炉灶继续狂加图片"
              "\n\n日记数据文件：%1"_s.arg(QDir::toNativeSeparators(program.diary())));
}

// With the file gone, the only message names the missing path instead of a size.
void TestDataTools::dataSizeWithoutDiary()
{
    Program program;
    QVERIFY(QFile::remove(program.diary()));
    program.host->trigger(u"menu1151"_s);
    QCOMPARE(program.prompter.messages(),
        QStringList { u"找不到日记数据文件“%1”，无法得知数据大小。"_s.arg(
            QDir::toNativeSeparators(program.diary())) });
}

// With ownPassword false the diary stays on the built-in key. Its row's "574" is queued but never
// asked for, since no prompt is recorded.
void TestDataTools::recoveryKeyFromTheMenu_data()
{
    QTest::addColumn<bool>("ownPassword");
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("the diary's password") << true << std::optional(u" 心里话 "_s) << QStringList();
    QTest::newRow("a wrong password")
        << true << std::optional(u"心里"_s) << QStringList { u"密码错误，不能显示恢复密钥。"_s };
    QTest::newRow("cancelled") << true << std::optional<QString>() << QStringList();
    QTest::newRow("the initial password")
        << false << std::optional(u"574"_s)
        << QStringList { u"日记还在用初始密码，没有恢复密钥。用“修改密码”设置您自己的密码之后，"
                         u"程序就会给您恢复密钥。"_s };
}

// Whoever sits at an open diary gives its password before the key is shown.
void TestDataTools::recoveryKeyFromTheMenu()
{
    QFETCH(bool, ownPassword);
    QFETCH(std::optional<QString>, typed);
    QFETCH(QStringList, messages);
    Program program;
    program.context.setPasswordCost(cheapPasswordCost());
    if (ownPassword) {
        const std::optional<DatabaseKey> key = PasswordKey::fresh(u"心里话"_s, cheapPasswordCost());
        QVERIFY(DiaryMaintenance(program.diary(), DatabaseKey::builtIn()).reencrypt(*key).ok());
        program.context.openDiary(*key);
    }
    program.prompter.queuePassword(typed);
    program.host->trigger(u"menu1152"_s);

    // The dialog appears only when no message is expected and a password was typed. The cancelled
    // row expects neither a message nor a dialog.
    const bool shows = messages.isEmpty() && typed;
    QWidget &owner = program.host->owner();
    if (shows)
        QTRY_VERIFY(owner.findChild<RecoveryKeyDialog *>(u"Dialog11"_s));
    else
        QTRY_COMPARE(program.prompter.messages(), messages);
    // The password prompt is asked only when the diary has a password of its own.
    QCOMPARE(program.prompter.prompts().size(), ownPassword ? 1 : 0);
    auto *dialog = owner.findChild<RecoveryKeyDialog *>(u"Dialog11"_s);
    QCOMPARE(dialog != nullptr, shows);
    if (!dialog)
        return;
    QCOMPARE(program.prompter.prompts().first().title, u"恢复密钥"_s);
    QCOMPARE(dialog->findChild<QLabel *>(u"Label1"_s)->text(), u"这是您日记的恢复密钥："_s);
    const QString shown = dialog->findChild<QLabel *>(u"Label2"_s)->text();
    // Label2 shows the code over three lines. Joining them with '-' must give RecoveryKey::code
    // for the open diary's key.
    QCOMPARE(shown.split(u'\n').size(), 3);
    QCOMPARE(QString(shown).replace(u'\n', u'-'), RecoveryKey::code(program.context.databaseKey()));
}

// The sheet carries what the dialog shows, and where the diary is and when the key was made.
void TestDataTools::recoveryKeySheet()
{
    // The first queued printer answer is empty, as after a cancel, and must write nothing. The
    // second prints to the PDF path.
    Program program;
    const std::optional<DatabaseKey> key = PasswordKey::fresh(u"心里话"_s, cheapPasswordCost());
    RecoveryKeyDialog &dialog = RecoveryKeyDialog::showFor(
        program.context, program.host->owner(), *key, RecoveryKeyDialog::Occasion::First);
    const QString pdf = program.outside(u"恢复 密钥.pdf"_s);
    program.prompter.queuePrinter(std::nullopt);
    program.prompter.queuePrinter(pdf);
    auto *print = dialog.findChild<QPushButton *>(u"Command1"_s);
    QCOMPARE(print->text(), u"打印…"_s);
    print->click();
    QVERIFY(!QFile::exists(pdf));
    print->click();
    QVERIFY(program.prompter.messages().isEmpty());

    QProcess text;
    // The PDF's text is read with pdftotext's -layout option, so each check below searches plain
    // text.
    text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
    QVERIFY(text.waitForFinished());
    const QString sheet = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(sheet.contains(u"日记恢复密钥"_s), qPrintable(sheet));
    QVERIFY(sheet.contains(QDir::toNativeSeparators(program.diary())));
    QVERIFY(sheet.contains(u"2026年12月12日"_s));
    // Each line of the code laid out by RecoveryKeySheet::inLines must appear in the sheet.
    for (const QString &line : RecoveryKeySheet::inLines(RecoveryKey::code(*key)).split(u'\n'))
        QVERIFY2(sheet.contains(line), qPrintable(line));
    // Spaces are removed and whitespace simplified first, since layout can break or space out the
    // warning sentence.
    QVERIFY(sheet.simplified().remove(u' ').contains(u"谁拿到它，谁就能读您的日记"_s));
    // Exactly one form feed in the output means the sheet prints as a single page.
    QCOMPARE(sheet.count(u'\f'), 1);
}

QTEST_MAIN(TestDataTools)
#include "tst_DataTools.moc"
