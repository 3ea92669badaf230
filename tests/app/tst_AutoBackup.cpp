#include "app/AutoBackup.h"
#include "app/DataTools.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "platform/RichTextBox.h"
#include "storage/BackupStore.h"
#include "storage/DiaryMaintenance.h"
#include "storage/PasswordKey.h"
#include "support/CheapPasswordCost.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A backup runs at idle priority: on a loaded machine it waits far longer than the usual five
// seconds for the processor.
constexpr int backupTime = 60'000;

class Program : public TestProgram
{
public:
    Program()
        : host(new MenuHost(context))
    {
        context.autoBackup().setEnabled(true);
        context.openDiary(DatabaseKey::builtIn());
    }

    // Writes and saves a new entry at moment, as the user does.
    void save(const QString &title, const QDateTime &moment)
    {
        clickSave(title, moment);
        QTRY_VERIFY(!context.windows().writer);
    }
    // Saves without letting events run, so that the backup the save starts cannot yet have told
    // its end.
    void clickSave(const QString &title, const QDateTime &moment)
    {
        clock.set(moment);
        WriterWindow &writer = WriterLauncher::showWriter(context, WriterMode::New);
        writer.findChild<QLineEdit *>(u"Text2"_s)->insert(title);
        writer.body().insertPlainText(title + u"的正文"_s);
        writer.findChild<QPushButton *>(u"Command24"_s)->click();
    }
    QList<BackupStore::Backup> backups() { return context.autoBackup().store().list(); }
    // Waits for the backup a save started, and what it tells, to end.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!context.autoBackup().isRunning(), backupTime); }
    qint64 entries()
    {
        return context.store().listEntries(EntryList::all(SortOrder::Ascending))->size();
    }
    QString outside(const QString &name) const { return folder.paths().folder() + u'/' + name; }
    QString diary() const { return folder.paths().database(); }
    QString backupFolder() const { return folder.paths().userFolder() + u"/backups"_s; }

    MenuHost *host;
};

const QDateTime morning(QDate(2026, 12, 12), QTime(9, 0));

} // namespace

class AutoBackupTest : public QObject
{
    Q_OBJECT

private slots:
    void firstSaveOfADayBacksUp();
    void exitBacksUpWhatChangedSince();
    void failureIsToldOnceAndTriedLater();
    void restoreOffersTheAutomaticBackups();
    void anotherFolderIsChosenAndUsed();
    void lockedDiaryWaitsForItsNextSave();
};

// The first save of a day is backed up in the background; later saves that day wait for 退出,
// and the first of the next day is backed up again. The user hears once that the backups share
// the diary's disk.
void AutoBackupTest::firstSaveOfADayBacksUp()
{
    Program program;
    program.save(u"一"_s, morning);
    program.settle();
    QCOMPARE(program.backups().size(), 1);
    QCOMPARE(program.backups().first().entries, 1);
    QTRY_COMPARE_WITH_TIMEOUT(program.prompter.messages(),
        QStringList { AutoBackup::sameDiskMessage(program.backupFolder()) }, backupTime);
    QCOMPARE(QFileInfo(program.backupFolder()).permissions() & 0x077, 0);

    program.save(u"二"_s, morning.addSecs(3600));
    QVERIFY(!program.context.autoBackup().isRunning());
    QCOMPARE(program.backups().size(), 1);

    program.save(u"三"_s, morning.addDays(1));
    program.settle();
    QCOMPARE(program.backups().size(), 2);
    QCOMPARE(program.backups().first().entries, 3);
    QCOMPARE(program.prompter.messages().size(), 1);
}

void AutoBackupTest::exitBacksUpWhatChangedSince()
{
    Program program;
    program.save(u"一"_s, morning);
    program.settle();
    QCOMPARE(program.backups().size(), 1);
    program.save(u"二"_s, morning.addSecs(60));
    ReaderLauncher::showReader(program.context);
    program.host->trigger(u"menu118"_s); // 退出
    QTRY_VERIFY_WITH_TIMEOUT(!program.context.windows().reader, backupTime);
    // The day keeps its newest backup.
    QCOMPARE(program.backups().size(), 1);
    QCOMPARE(program.backups().first().entries, 2);
}

// A backup folder on a stick that is not plugged in: the user is told once, the diary is as it
// was, and a save an hour later tries again, which succeeds once the stick is back.
void AutoBackupTest::failureIsToldOnceAndTriedLater()
{
    Program program;
    const QString stick = program.outside(u"U盘/日记备份"_s);
    program.context.settings().write(u"自动备份"_s, u"文件夹"_s, stick);
    program.save(u"一"_s, morning);
    QTRY_COMPARE_WITH_TIMEOUT(program.prompter.messages().size(), 1, backupTime);
    const QString told = program.prompter.messages().first();
    QVERIFY2(told.startsWith(
                 u"自动备份没有成功：备份文件夹不存在。如果它在移动磁盘上，请接上磁盘。\n"_s),
        qPrintable(told));
    QVERIFY(told.contains(u"目前还没有任何自动备份。"_s));
    QVERIFY(!QFileInfo::exists(stick));
    QCOMPARE(program.entries(), 1);

    program.save(u"二"_s, morning.addSecs(30 * 60));
    QVERIFY(!program.context.autoBackup().isRunning());
    program.save(u"三"_s, morning.addSecs(90 * 60));
    program.settle();
    QCOMPARE(program.prompter.messages().size(), 1);

    QVERIFY(QDir().mkpath(stick));
    program.save(u"四"_s, morning.addSecs(180 * 60));
    QTRY_COMPARE_WITH_TIMEOUT(program.context.autoBackup().store().list().size(), 1, backupTime);
    QCOMPARE(program.context.autoBackup().store().list().first().entries, 4);
}

void AutoBackupTest::restoreOffersTheAutomaticBackups()
{
    Program program;
    program.save(u"一"_s, morning);
    program.settle();
    QCOMPARE(program.backups().size(), 1);
    program.save(u"二"_s, morning.addDays(1));
    program.settle();
    QCOMPARE(program.backups().size(), 2);
    program.prompter.clear();

    program.prompter.queueChoice(1); // the older, with one entry
    program.host->trigger(u"menu112"_s);
    QTRY_COMPARE_WITH_TIMEOUT(
        program.prompter.messages(), QStringList { u"还原成功"_s }, backupTime);
    const ScriptedPrompter::Prompt list = program.prompter.prompts().first();
    QCOMPARE(list.dialog, ScriptedPrompter::Dialog::Choice);
    QCOMPARE(list.filter,
        QStringList({ u"选择一份自动备份，或者从备份文件还原："_s,
                        AutoBackup::describe(program.backups().at(0)),
                        AutoBackup::describe(program.backups().at(1)), DataTools::fromFileItem() })
            .join(u'|'));
    QVERIFY(list.filter.contains(u"2026年12月12日 09:00　1篇日记"_s));
    QCOMPARE(program.entries(), 1);
    // The backup written out for the restore is gone with it.
    QCOMPARE(QDir(program.folder.paths().userFolder()).entryList(QDir::Files),
        QStringList({ u"user.dbf"_s, u"user.ini"_s }));

    // The last line leads to the file dialog as before.
    program.prompter.queueChoice(2);
    program.host->trigger(u"menu112"_s);
    QCOMPARE(program.prompter.prompts().constLast().dialog, ScriptedPrompter::Dialog::OpenFile);
}

void AutoBackupTest::anotherFolderIsChosenAndUsed()
{
    Program program;
    program.save(u"一"_s, morning);
    program.settle();
    QCOMPARE(program.backups().size(), 1);
    program.prompter.clear();

    const QString other = program.outside(u"另一块磁盘"_s);
    QVERIFY(QDir().mkpath(other));
    program.prompter.queueAnswer(true); // 更换文件夹…
    program.prompter.queueFolder(other);
    program.host->trigger(u"menu1153"_s);
    const QString shown = program.prompter.prompts().first().title;
    QVERIFY2(shown.contains(QDir::toNativeSeparators(program.backupFolder())), qPrintable(shown));
    QVERIFY(shown.contains(u"最近一次：2026年12月12日 09:00　1篇日记"_s));
    QTRY_COMPARE_WITH_TIMEOUT(program.prompter.messages(),
        QStringList { u"已经备份到新的文件夹“%1”。"_s.arg(QDir::toNativeSeparators(other)) },
        backupTime);
    QCOMPARE(program.context.autoBackup().folder(), other);
    QCOMPARE(BackupStore(other).list().size(), 1);
}

// A save comes on the next day while the backup of the day before runs, and the idle lock closes
// the diary before it ends: the second backup waits for the diary to be open again, rather than
// trying the file without its key.
void AutoBackupTest::lockedDiaryWaitsForItsNextSave()
{
    Program program;
    const std::optional<DatabaseKey> own = PasswordKey::fresh(u"春眠"_s, cheapPasswordCost());
    QVERIFY(own);
    QVERIFY(program.context.store().readAccount().ok());
    QVERIFY(DiaryMaintenance(program.diary(), DatabaseKey::builtIn()).reencrypt(*own).ok());
    program.context.openDiary(*own);
    program.clickSave(u"一"_s, morning);
    QVERIFY(program.context.autoBackup().isRunning());
    program.clock.set(morning.addDays(1));
    program.context.autoBackup().diaryChanged();
    program.context.closeDiary();
    QTRY_VERIFY(!program.context.windows().writer);
    program.settle();
    QCOMPARE(program.prompter.messages().size(), 1); // the notice about the disk, and no failure
    QCOMPARE(program.backups().size(), 1);

    program.context.openDiary(*own);
    program.save(u"二"_s, morning.addDays(1).addSecs(60));
    program.settle();
    QCOMPARE(program.backups().size(), 2);
    QCOMPARE(program.prompter.messages().size(), 1);
}

QTEST_MAIN(AutoBackupTest)
#include "tst_AutoBackup.moc"
