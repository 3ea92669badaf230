#include "storage/BackupHistory.h"
#include "storage/BackupStore.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryFileCheck.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

EntryRecord entry(int number, int bodyBytes = 3000)
{
    const QString key = QDate(2020, 1, 1).addDays(number).toString(u"yyyyMMdd"_s) + u"100000"_s;
    return { QByteArray(bodyBytes, char('a' + number % 26)), u"2026年12月12日"_s, u"10:00:00"_s,
        u"晴"_s, key, key, QString(), u"0"_s };
}

const QDateTime start(QDate(2026, 3, 1), QTime(21, 0));

const QString childSwitch = u"--back-up-until-killed"_s;

// The child of killedBackupsAreNeverCounted: changes an entry and backs up, over and over, and
// says so after each backup that returned.
int backUpUntilKilled(const QString &diary, const QString &folder)
{
    DiaryStore store(diary, DatabaseKey::builtIn());
    const BackupStore backups(folder);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int round = 0;; ++round) {
        if (!store.updateEntry(entry(round % 40).key, entry(round % 40, 2000 + round)).ok()
            || !backups.take(diary, DatabaseKey::builtIn(), QDateTime::currentDateTime()).ok())
            return 1;
        std::fputs("taken\n", stdout);
        std::fflush(stdout);
    }
}

} // namespace

class BackupStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void backupIsTheDiaryAsItWas();
    void unchangedPagesAreStoredOnce();
    void backupWhileAnotherThreadSaves();
    void damagedPageIsCaughtAndStoredAgain();
    void folderFaults_data();
    void folderFaults();
    void unfinishedRunIsNotCounted();
    void killedBackupsAreNeverCounted();
    void historyKeepsDaysWeeksMonthsYears_data();
    void historyKeepsDaysWeeksMonthsYears();
    void prunedYearStaysRestorable();

private:
    QString diary() const { return m_folder->paths().database(); }
    QString backups() const { return m_folder->paths().folder() + u"/backups"_s; }
    void saveEntries(int from, int count);

    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<DiaryStore> m_store;
};

void BackupStoreTest::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    QVERIFY(QDir().mkpath(backups()));
    m_store = std::make_unique<DiaryStore>(diary(), DatabaseKey::builtIn());
    saveEntries(0, 40);
}

void BackupStoreTest::saveEntries(int from, int count)
{
    for (int number = from; number < from + count; ++number)
        QVERIFY(m_store->insertEntry(entry(number)).ok());
}

void BackupStoreTest::backupIsTheDiaryAsItWas()
{
    const BackupStore store(backups());
    const StoreResult<BackupStore::Backup> taken
        = store.take(diary(), DatabaseKey::builtIn(), start);
    QVERIFY2(taken.ok(), qPrintable(taken.error().text()));
    QCOMPARE(taken->entries, 40);
    const QByteArray asItWas = TempAppFolder::readFile(diary());
    saveEntries(40, 5);

    const QList<BackupStore::Backup> listed = store.list();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].made, start.toUTC());
    QCOMPARE(listed[0].entries, 40);
    const QString restored = m_folder->paths().folder() + u"/restored.dbf"_s;
    QVERIFY(store.writeOut(listed[0], restored).ok());
    QCOMPARE(TempAppFolder::readFile(restored), asItWas);
    QVERIFY(DiaryFileCheck::checkFile(restored, DatabaseKey::builtIn()).ok());
    // Private to the user, as the diary is.
    QCOMPARE(QFileInfo(backups() + u"/pages"_s).permissions() & 0x077, 0);
    for (const QFileInfo &file : QDir(backups() + u"/pages"_s).entryInfoList(QDir::Files))
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

void BackupStoreTest::unchangedPagesAreStoredOnce()
{
    const BackupStore store(backups());
    QVERIFY(store.take(diary(), DatabaseKey::builtIn(), start).ok());
    const qint64 first = store.bytesOnDisk();
    const qint64 diaryBytes = QFileInfo(diary()).size();
    QVERIFY(first > diaryBytes / 2);

    QVERIFY(store.take(diary(), DatabaseKey::builtIn(), start.addDays(1)).ok());
    const qint64 unchanged = store.bytesOnDisk() - first;
    QVERIFY2(unchanged < 4096, qPrintable(QString::number(unchanged)));

    QVERIFY(m_store->updateEntry(entry(7).key, entry(7, 2900)).ok());
    QVERIFY(store.take(diary(), DatabaseKey::builtIn(), start.addDays(2)).ok());
    // The entry's page, the indexes' and the first page: a few dozen pages of 16 KB at most.
    const qint64 oneChange = store.bytesOnDisk() - first - unchanged;
    QVERIFY2(oneChange < 32 * 16384, qPrintable(QString::number(oneChange)));
    QCOMPARE(store.list().size(), 3);
}

// Every backup taken while saves go on is a whole diary of one moment, with the entries it says.
void BackupStoreTest::backupWhileAnotherThreadSaves()
{
    std::atomic<bool> stop = false;
    std::atomic<int> saved = 0;
    std::thread saving([&] {
        DiaryStore writer(diary(), DatabaseKey::builtIn());
        for (int number = 1000; !stop; ++number) {
            if (writer.insertEntry(entry(number, 20000)).ok())
                ++saved;
        }
    });
    const BackupStore store(backups());
    int taken = 0;
    for (int attempt = 0; attempt < 20; ++attempt)
        taken += store.take(diary(), DatabaseKey::builtIn(), start.addSecs(attempt)).ok();
    stop = true;
    saving.join();
    QVERIFY(saved > 0);
    QVERIFY(taken > 0);
    const QString restored = m_folder->paths().folder() + u"/restored.dbf"_s;
    for (const BackupStore::Backup &backup : store.list()) {
        QVERIFY(store.writeOut(backup, restored).ok());
        QVERIFY(DiaryFileCheck::checkFile(restored, DatabaseKey::builtIn()).ok());
        Sqlite::Connection copy;
        QVERIFY(copy.open(restored, DatabaseKey::builtIn(), false));
        Sqlite::Statement count(copy, "SELECT count(*) FROM book1");
        QCOMPARE(count.step(), Sqlite::Statement::Step::Row);
        QCOMPARE(count.integer(0), backup.entries);
    }
}

void BackupStoreTest::damagedPageIsCaughtAndStoredAgain()
{
    const BackupStore store(backups());
    QVERIFY(store.take(diary(), DatabaseKey::builtIn(), start).ok());
    const QString pack = QDir(backups() + u"/pages"_s)
                             .entryInfoList({ u"*.pack"_s }, QDir::Files)
                             .first()
                             .filePath();
    QFile damaging(pack);
    QVERIFY(damaging.open(QIODevice::ReadWrite));
    damaging.seek(20000);
    damaging.write("bit rot");
    damaging.close();

    const QString restored = m_folder->paths().folder() + u"/restored.dbf"_s;
    const StoreStatus restoring = store.writeOut(store.list().first(), restored);
    QVERIFY(!restoring.ok());
    QCOMPARE(restoring.error().cause, u"备份的数据文件已损坏。"_s);
    // The next backup finds the damage when it reads itself back, and stores the page again.
    const StoreResult<BackupStore::Backup> next
        = store.take(diary(), DatabaseKey::builtIn(), start.addDays(1));
    QVERIFY2(next.ok(), qPrintable(next.error().text()));
    QVERIFY(store.writeOut(*next, restored).ok());
    QCOMPARE(TempAppFolder::readFile(restored), TempAppFolder::readFile(diary()));
}

void BackupStoreTest::folderFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing") << u"missing"_s
                             << u"备份文件夹不存在。如果它在移动磁盘上，请接上磁盘。"_s;
    // The file size limit fails writes as a full disk does, without a disk to fill.
    QTest::newRow("full") << u"full"_s << u"无法写入备份：写入文件时出错，磁盘可能有问题。"_s;
    QTest::newRow("read-only") << u"read-only"_s
                               << u"无法写入备份文件夹：没有写入这个文件夹的权限。"_s;
}

void BackupStoreTest::folderFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    if (::geteuid() == 0 && fault == u"read-only"_s)
        QSKIP("the superuser writes into a read-only folder");
    QString folder = backups();
    if (fault == u"missing"_s)
        folder += u"/stick"_s;
    else if (fault == u"read-only"_s)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray before = TempAppFolder::readFile(diary());
    const BackupStore store(folder);
    rlimit unlimited {};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    if (fault == u"full"_s) {
        const rlimit full { 64 * 1024, unlimited.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    const StoreResult<BackupStore::Backup> taken
        = store.take(diary(), DatabaseKey::builtIn(), start);
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    ::signal(SIGXFSZ, oldSignal);
    QFile::setPermissions(backups(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!taken.ok());
    QCOMPARE(taken.error().cause, cause);
    QVERIFY(!QFileInfo::exists(backups() + u"/stick"_s));
    QCOMPARE(TempAppFolder::readFile(diary()), before);
    QVERIFY(store.list().isEmpty());
}

// What a run killed half-way leaves is neither listed nor kept for long.
void BackupStoreTest::unfinishedRunIsNotCounted()
{
    const BackupStore store(backups());
    QVERIFY(store.take(diary(), DatabaseKey::builtIn(), start).ok());
    const QString snapshots = backups() + u"/snapshots/"_s;
    const QString pages = backups() + u"/pages/"_s;
    m_folder->writeFile(snapshots + u"killed.unchecked"_s, "half a snapshot");
    m_folder->writeFile(pages + u"killed.pack.part"_s, QByteArray(16384, 'p'));
    m_folder->writeFile(pages + u"killed.pack"_s, QByteArray(16384, 'p'));
    QCOMPARE(store.list().size(), 1);

    // Another computer may be writing them into a shared folder: they stay for a day.
    store.prune(QDateTime::currentDateTime());
    QVERIFY(QFileInfo::exists(pages + u"killed.pack"_s));
    store.prune(QDateTime::currentDateTime().addDays(2));
    QVERIFY(!QFileInfo::exists(snapshots + u"killed.unchecked"_s));
    QVERIFY(!QFileInfo::exists(pages + u"killed.pack.part"_s));
    QVERIFY(!QFileInfo::exists(pages + u"killed.pack"_s));
    const QString restored = m_folder->paths().folder() + u"/restored.dbf"_s;
    QVERIFY(store.writeOut(store.list().first(), restored).ok());
}

// A kill at any moment of a backup leaves the backups that returned listed and whole, and the
// half-made one neither listed nor in the way of the next.
void BackupStoreTest::killedBackupsAreNeverCounted()
{
    saveEntries(100, 150);
    m_store.reset();
    std::mt19937 random(20261213);
    int returned = 0;
    for (int kill = 0; kill < 12; ++kill) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { childSwitch, diary(), backups() });
        QVERIFY(child.waitForReadyRead(10'000));
        QCOMPARE(child.readLine(), QByteArray("ready\n"));
        // Killed at a random moment of the backups after the first, within about two of them,
        // however long a backup takes on this machine.
        QElapsedTimer first;
        first.start();
        QVERIFY(child.canReadLine() || child.waitForReadyRead(30'000));
        QCOMPARE(child.readLine(), QByteArray("taken\n"));
        ++returned;
        QThread::usleep(random() % (2 * first.nsecsElapsed() / 1000 + 1));
        child.kill();
        QVERIFY(child.waitForFinished(10'000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        returned += int(child.readAllStandardOutput().count("taken\n"));
    }
    const BackupStore store(backups());
    // A kill after a backup was listed and before it was said leaves one more.
    QVERIFY(store.list().size() >= returned && store.list().size() <= returned + 12);
    const QString restored = m_folder->paths().folder() + u"/restored.dbf"_s;
    for (const BackupStore::Backup &backup : store.list()) {
        QVERIFY(store.writeOut(backup, restored).ok());
        QVERIFY(DiaryFileCheck::checkFile(restored, DatabaseKey::builtIn()).ok());
    }
    QVERIFY(store.take(diary(), DatabaseKey::builtIn(), start).ok());
    store.prune(QDateTime::currentDateTime().addDays(2));
    for (const QString &folder : { u"/snapshots"_s, u"/pages"_s }) {
        const QStringList unfinished
            = QDir(backups() + folder).entryList({ u"*.part"_s, u"*.unchecked"_s }, QDir::Files);
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(u' ')));
    }
}

void BackupStoreTest::historyKeepsDaysWeeksMonthsYears_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("kept");
    QTest::newRow("a day") << 1 << 1;
    QTest::newRow("a week") << 7 << 7;
    // 2026-03-01 is a Sunday: days 0–6 back are kept, then whole ISO weeks up to day 30.
    QTest::newRow("a month") << 31 << 7 + 4;
    QTest::newRow("a year") << 365 << 7 + 4 + 11;
    QTest::newRow("three years") << 3 * 365 + 1 << 7 + 4 + 11 + 3;
}

// A backup every day for days days, the newest at start, pruned at start.
void BackupStoreTest::historyKeepsDaysWeeksMonthsYears()
{
    QFETCH(int, days);
    QFETCH(int, kept);
    QList<QDateTime> made;
    for (int day = 0; day < days; ++day)
        made.append(start.addDays(-day));
    const QList<qsizetype> removed = BackupHistory::toRemove(made, start);
    QCOMPARE(days - removed.size(), kept);
    QVERIFY(!removed.contains(0));
    // Pruning again the next day removes only what the day moved into a longer span.
    QList<QDateTime> left;
    for (qsizetype i = 0; i < made.size(); ++i) {
        if (!removed.contains(i))
            left.append(made[i]);
    }
    QVERIFY(BackupHistory::toRemove(left, start).isEmpty());
}

// Daily backups over a simulated year, one entry changed each day: the history is pruned as it
// goes, the folder holds about one diary and the days' changes, and every backup kept restores.
void BackupStoreTest::prunedYearStaysRestorable()
{
    const BackupStore store(backups());
    // Days to come: the files written now are then older than the day that protects what another
    // computer may be writing.
    const QDateTime first = QDateTime::currentDateTime().addDays(2);
    constexpr int days = 120;
    for (int day = 0; day < days; ++day) {
        QVERIFY(m_store->updateEntry(entry(day % 40).key, entry(day % 40, 2990 + day)).ok());
        const QDateTime now = first.addDays(day);
        QVERIFY(store.take(diary(), DatabaseKey::builtIn(), now).ok());
        store.prune(now);
    }
    const QList<BackupStore::Backup> kept = store.list();
    // A week of days, the weeks and months before, as they fall in the calendar.
    QVERIFY2(kept.size() >= 7 + 3 + 3 && kept.size() <= 7 + 5 + 4,
        qPrintable(QString::number(kept.size())));
    for (int day = 0; day < 7; ++day)
        QCOMPARE(kept[day].made, first.addDays(days - 1 - day).toUTC());
    // One diary, and what changed for each backup kept: the pages of the changed entry and of
    // the indexes, a few dozen at most. Packs kept for the few pages still held would grow
    // with every day instead.
    const qint64 bound = QFileInfo(diary()).size() + kept.size() * 32 * 16384;
    QVERIFY2(store.bytesOnDisk() < bound,
        qPrintable(u"%1 bytes, more than %2"_s.arg(store.bytesOnDisk()).arg(bound)));
    const QString restored = m_folder->paths().folder() + u"/restored.dbf"_s;
    for (const BackupStore::Backup &backup : kept) {
        QVERIFY(store.writeOut(backup, restored).ok());
        QVERIFY(DiaryFileCheck::checkFile(restored, DatabaseKey::builtIn()).ok());
    }
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == childSwitch)
        return backUpUntilKilled(arguments[2], arguments[3]);
    BackupStoreTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_BackupStore.moc"
