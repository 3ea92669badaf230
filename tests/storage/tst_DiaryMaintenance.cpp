/*
 * Tests backup, restore, compaction and re-encryption of the diary file, the byte check of a
 * diary, the removal of leftover temporaries and the derivation of password keys. init gives each
 * test a fresh temporary folder, a store and a maintenance object on the same diary under the
 * built-in key, with one entry keyed 20261212100000. Most failure tests check the same three
 * things afterwards: the diary's bytes are unchanged, its entries are the same, and besideDiary
 * lists no file.
 */
#include "storage/DatabaseKey.h"
#include "storage/DiaryFileCheck.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "storage/DiaryTemporaries.h"
#include "storage/DiaryUnlock.h"
#include "storage/PasswordKey.h"
#include "storage/Sqlite.h"
#include "support/CheapPasswordCost.h"
#include "support/PlainDatabase.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <latch>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both key fields take the given key; the body is bodyBytes bytes of 'x', so 200000 makes an entry
// big enough to change the file's size visibly.
EntryRecord entry(const QString &key, int bodyBytes = 64)
{
    return { QByteArray(bodyBytes, 'x'), u"2026年12月12日"_s, u"10:00:00"_s, u"晴"_s, key, key,
        QString(), u"0"_s };
}

// Keys of every entry in ascending order, which is how the tests tell which entries a diary holds.
QStringList keysIn(DiaryStore &store)
{
    QStringList keys;
    const auto lines = store.listEntries(EntryList::all(SortOrder::Ascending));
    for (const EntrySummary &line : *lines)
        keys.append(line.key);
    return keys;
}

} // namespace

class DiaryMaintenanceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void backupIsByteForByte();
    void backupFailures_data();
    void backupFailures();
    void noEntryIsSavedDuringCopy_data();
    void noEntryIsSavedDuringCopy();
    void restoreBringsEntriesBack();
    void restoredDiaryGetsItsIndexes_data();
    void restoredDiaryGetsItsIndexes();
    void restoreRefusesWhatIsNotADiary_data();
    void restoreRefusesWhatIsNotADiary();
    void checkTakesBytes();
    void compactionShrinks();
    void failedCompactionLeavesDiary_data();
    void failedCompactionLeavesDiary();
    void compactionWaitsOutASave();
    void restoreLeavesDiaryInUse();
    void reencryptionChangesWhatOpensTheDiary();
    void passwordMakesTheReferenceKey_data();
    void passwordMakesTheReferenceKey();
    void everyProtectedDiaryHasASaltOfItsOwn();
    void leftoversOfUnfinishedWorkAreRemoved();

private:
    QString diary() const { return m_folder->paths().database(); }
    // What the user folder holds besides the diary: no work may leave a file behind.
    QStringList besideDiary() const
    {
        // Only user.dbf itself is taken out, so a journal, a .new or a .restoring file left by
        // failed work still shows in the list.
        QStringList files = QDir(m_folder->paths().userFolder()).entryList(QDir::Files);
        files.removeOne(u"user.dbf"_s);
        return files;
    }
    // Paths under the application folder, one level above the user folder, so files written there
    // never show in besideDiary.
    QString outside(const QString &name) const { return m_folder->paths().folder() + u'/' + name; }

    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<DiaryStore> m_store;
    std::unique_ptr<DiaryMaintenance> m_maintenance;
};

void DiaryMaintenanceTest::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    m_store = std::make_unique<DiaryStore>(diary(), DatabaseKey::builtIn());
    m_maintenance = std::make_unique<DiaryMaintenance>(diary(), DatabaseKey::builtIn());
    // Every test starts from this single entry; later checks compare the key list against it.
    QVERIFY(m_store->insertEntry(entry(u"20261212100000"_s)).ok());
}

void DiaryMaintenanceTest::backupIsByteForByte()
{
    // A folder name with a space and Chinese characters, holding an older file of the same name,
    // checks that the backup replaces it.
    QVERIFY(QDir().mkpath(outside(u"我的 备份"_s)));
    const QString target = outside(u"我的 备份/日记 2026 年.mybak"_s);
    m_folder->writeFile(target, "an older backup, replaced");
    qint64 reported = 0;
    const StoreStatus done
        = m_maintenance->backup(target, [&](qint64 bytes, qint64) { reported = bytes; });
    QVERIFY2(done.ok(), qPrintable(done.error().text()));
    const QByteArray original = TempAppFolder::readFile(diary());
    QCOMPARE(TempAppFolder::readFile(target), original);
    QCOMPARE(reported, original.size());
    QVERIFY(DiaryFileCheck::checkFile(target, DatabaseKey::builtIn()).ok());
}

// Targets are relative to outside: the user row is the user folder itself, and user/user.dbf is
// the diary's own path.
void DiaryMaintenanceTest::backupFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("removeDiary");
    QTest::addColumn<QString>("cause");
    QTest::newRow("target is a folder")
        << u"user"_s << false << u"无法写入备份文件：这是一个文件夹，不是文件。"_s;
    QTest::newRow("target is the diary")
        << u"user/user.dbf"_s << false << u"备份文件不能是日记数据文件本身。"_s;
    QTest::newRow("folder missing")
        << u"无此文件夹/a.mybak"_s << false << u"无法写入备份文件：文件夹不存在。"_s;
    QTest::newRow("no diary") << u"a.mybak"_s << true << u"日记数据文件不存在。"_s;
}

void DiaryMaintenanceTest::backupFailures()
{
    QFETCH(QString, target);
    QFETCH(bool, removeDiary);
    QFETCH(QString, cause);
    // The diary is removed before its bytes are read, so the later comparison checks that the
    // backup did not create it again.
    if (removeDiary)
        QVERIFY(QFile::remove(diary()));
    const QByteArray before = TempAppFolder::readFile(diary());
    const StoreStatus done = m_maintenance->backup(outside(target));
    QVERIFY(!done.ok());
    QCOMPARE(done.error().cause, cause);
    QCOMPARE(TempAppFolder::readFile(diary()), before);
    // With no diary to copy, no backup file may appear either.
    if (removeDiary)
        QVERIFY(!QFile::exists(outside(target)));
}

void DiaryMaintenanceTest::noEntryIsSavedDuringCopy_data()
{
    QTest::addColumn<bool>("compacting");
    QTest::newRow("backup") << false;
    QTest::newRow("compaction") << true;
}

// A save let in while the diary is copied would be missing from a backup, or lost with the old
// file when the compacted copy is renamed over it.
void DiaryMaintenanceTest::noEntryIsSavedDuringCopy()
{
    QFETCH(bool, compacting);
    const QString target = outside(u"a.mybak"_s);
    std::optional<StoreStatus> saveDuringCopy;
    // Used as the progress callback: the first time progress is reported, while the copy is under
    // way, it tries one save through the other connection and keeps the result.
    const auto trySave = [&](qint64, qint64) {
        if (!saveDuringCopy)
            saveDuringCopy = m_store->insertEntry(entry(u"20261212110000"_s));
    };
    const StoreStatus done
        = compacting ? m_maintenance->compact(trySave) : m_maintenance->backup(target, trySave);
    QVERIFY2(done.ok(), qPrintable(done.error().text()));
    // The save must have been tried and refused as Locked; a refusal of any other kind fails the
    // comparison.
    QVERIFY(saveDuringCopy && !saveDuringCopy->ok());
    QCOMPARE(saveDuringCopy->error().kind, StoreError::Kind::Locked);
    if (!compacting)
        QCOMPARE(TempAppFolder::readFile(target), TempAppFolder::readFile(diary()));
    // The refused entry is absent, and the same save succeeds once the work has ended and let the
    // diary go.
    QCOMPARE(keysIn(*m_store), QStringList { u"20261212100000"_s });
    QVERIFY(m_store->insertEntry(entry(u"20261212110000"_s)).ok());
}

void DiaryMaintenanceTest::restoreBringsEntriesBack()
{
    const QString backup = outside(u"备份 1.mybak"_s);
    QVERIFY(m_maintenance->backup(backup).ok());
    QVERIFY(m_store->insertEntry(entry(u"20261213100000"_s)).ok());
    // The backup holds only the first entry, so after the restore the inserted entry is gone and
    // the deleted one is back.
    QVERIFY(*m_store->deleteEntry(u"20261212100000"_s));
    const StoreStatus done = m_maintenance->restore(backup, DatabaseKey::builtIn());
    QVERIFY2(done.ok(), qPrintable(done.error().text()));
    QCOMPARE(keysIn(*m_store), QStringList { u"20261212100000"_s });
    // The restored diary is byte for byte the backup, and the restore leaves no working file
    // beside it.
    QCOMPARE(TempAppFolder::readFile(diary()), TempAppFolder::readFile(backup));
    QCOMPARE(besideDiary(), QStringList());
}

void DiaryMaintenanceTest::restoredDiaryGetsItsIndexes_data()
{
    // Expected keys in ascending order for each list, against the four entries added in the test
    // and the init entry, which has no category and is not frequent. The search row finds
    // 20261214100000 too, whose title holds the word after other characters.
    QTest::addColumn<EntryList>("list");
    QTest::addColumn<QStringList>("ascending");

    QTest::newRow("frequent") << EntryList::frequent(SortOrder::Ascending)
                              << QStringList { u"20261213100000"_s, u"20261214100000"_s };
    QTest::newRow("all") << EntryList::all(SortOrder::Ascending)
                         << QStringList { u"20261212100000"_s, u"20261213100000"_s,
                                u"20261214100000"_s, u"20261215100000"_s, u"20261216100000"_s };
    QTest::newRow("uncategorised") << EntryList::uncategorised(SortOrder::Ascending)
                                   << QStringList { u"20261212100000"_s, u"20261216100000"_s };
    QTest::newRow("category") << EntryList::category(u"生活"_s, SortOrder::Ascending)
                              << QStringList { u"20261213100000"_s, u"20261215100000"_s };
    QTest::newRow("search") << EntryList::search(u"散步"_s, SortOrder::Ascending)
                            << QStringList { u"20261213100000"_s, u"20261214100000"_s,
                                   u"20261216100000"_s };
}

// The lists read only from indexes and a search names its index outright, so a backup from a
// diary without them must not come back without them.
void DiaryMaintenanceTest::restoredDiaryGetsItsIndexes()
{
    QFETCH(EntryList, list);
    QFETCH(QStringList, ascending);

    const auto add = [this](const QString &key, const QString &title, const QString &category,
                         const QString &frequent) {
        EntryRecord record = entry(key);
        record.title = title;
        record.category = category;
        record.frequent = frequent;
        QVERIFY(m_store->insertEntry(record).ok());
    };
    add(u"20261213100000"_s, u"散步"_s, u"生活"_s, u"1"_s);
    add(u"20261214100000"_s, u"雨中散步"_s, u"工作"_s, u"1"_s);
    add(u"20261215100000"_s, u"读书"_s, u"生活"_s, u"0"_s);
    add(u"20261216100000"_s, u"散步"_s, QString(), u"0"_s);

    const QString backup = outside(u"旧备份.mybak"_s);
    QVERIFY(m_maintenance->backup(backup).ok());
    {
        Sqlite::Connection connection;
        QVERIFY(connection.open(backup, DatabaseKey::builtIn(), false));
        QVERIFY(connection.execute(
            "DROP INDEX book1_by_key; DROP INDEX book1_frequent; DROP INDEX book1_category"));
    }
    const StoreStatus done = m_maintenance->restore(backup, DatabaseKey::builtIn());
    QVERIFY2(done.ok(), qPrintable(done.error().text()));

    // Each list is read in both orders; the descending expectation is the ascending one reversed.
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    for (const auto &[order, expected] : { std::pair { SortOrder::Ascending, ascending },
             std::pair { SortOrder::Descending, descending } }) {
        list.order = order;
        const auto lines = m_store->listEntries(list);
        QVERIFY2(lines.ok(), qPrintable(lines.error().text()));
        QStringList keys;
        for (const EntrySummary &line : *lines)
            keys.append(line.key);
        QCOMPARE(keys, expected);
    }
}

void DiaryMaintenanceTest::restoreRefusesWhatIsNotADiary_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<StoreError::Kind>("error");
    // Each row names how the source is made below and the error kind the restore must give.
    QTest::newRow("missing name") << u"missing"_s << StoreError::Kind::Failed;
    QTest::newRow("text file") << u"text"_s << StoreError::Kind::Damaged;
    QTest::newRow("empty file") << u"empty"_s << StoreError::Kind::Empty;
    QTest::newRow("diary cut short") << u"truncated"_s << StoreError::Kind::Damaged;
    QTest::newRow("diary without book4") << u"three tables"_s << StoreError::Kind::NotADiary;
    QTest::newRow("draft row missing") << u"no draft row"_s << StoreError::Kind::MissingRow;
    QTest::newRow("account row damaged") << u"damaged-account-row"_s << StoreError::Kind::Damaged;
    QTest::newRow("index disagrees with its table")
        << u"damaged-index"_s << StoreError::Kind::Damaged;
}

void DiaryMaintenanceTest::restoreRefusesWhatIsNotADiary()
{
    QFETCH(QString, kind);
    QFETCH(StoreError::Kind, error);
    const QString source = outside(u"坏的 备份.mybak"_s);
    const QByteArray diaryBytes = TempAppFolder::readFile(diary());
    // Text and empty files are written raw; a truncated one is the first half of the real diary;
    // damaged ones are plain databases from the test data, encrypted as diaries; the last two are
    // copies of the diary with book4 dropped or book2 emptied.
    if (kind == u"text"_s)
        m_folder->writeFile(source, QByteArray(40000, 'a'));
    else if (kind == u"empty"_s)
        m_folder->writeFile(source, {});
    else if (kind == u"truncated"_s)
        m_folder->writeFile(source, diaryBytes.left(diaryBytes.size() / 2));
    else if (kind.startsWith(u"damaged"_s))
        QVERIFY(encryptAsDiary(
            QStringLiteral(VELLUMINE_SOURCE_DIR) + u"/tests/data/backup/"_s + kind + u".db"_s,
            source));
    else if (kind != u"missing"_s) {
        QVERIFY(QFile::copy(diary(), source));
        Sqlite::Connection connection;
        QVERIFY(connection.open(source, DatabaseKey::builtIn(), false));
        QVERIFY(connection.execute(
            kind == u"three tables"_s ? "DROP TABLE book4" : "DELETE FROM book2"));
    }
    const StoreStatus done = m_maintenance->restore(source, DatabaseKey::builtIn());
    QVERIFY(!done.ok());
    QCOMPARE(done.error().kind, error);
    // A refused restore touches nothing: same bytes, nothing beside the diary, the same single
    // entry.
    QCOMPARE(TempAppFolder::readFile(diary()), diaryBytes);
    QCOMPARE(besideDiary(), QStringList());
    QCOMPARE(keysIn(*m_store), QStringList { u"20261212100000"_s });
}

void DiaryMaintenanceTest::checkTakesBytes()
{
    // The diary's bytes pass; the text that begins an unencrypted SQLite file is Damaged, not a
    // diary; no bytes at all are Empty.
    QVERIFY(
        DiaryFileCheck::checkBytes(TempAppFolder::readFile(diary()), DatabaseKey::builtIn()).ok());
    QCOMPARE(DiaryFileCheck::checkBytes("SQLite format 3", DatabaseKey::builtIn()).error().kind,
        StoreError::Kind::Damaged);
    QCOMPARE(DiaryFileCheck::checkBytes({}, DatabaseKey::builtIn()).error().kind,
        StoreError::Kind::Empty);
}

void DiaryMaintenanceTest::compactionShrinks()
{
    // The key takes a two-digit number, so i = 5 gives 20270101000005; twenty 200000-byte bodies
    // grow the file by about 4 MB of pages that the deletes below leave free.
    for (int i = 0; i < 20; ++i)
        QVERIFY(
            m_store->insertEntry(entry(u"202701010000%1"_s.arg(i, 2, 10, QLatin1Char('0')), 200000))
                .ok());
    for (int i = 0; i < 20; ++i)
        QVERIFY(*m_store->deleteEntry(u"202701010000%1"_s.arg(i, 2, 10, QLatin1Char('0'))));
    const qint64 before = QFileInfo(diary()).size();

    const StoreStatus done = m_maintenance->compact();
    QVERIFY2(done.ok(), qPrintable(done.error().text()));
    // The free pages are gone: the compacted file is under a quarter of its size before.
    QVERIFY(QFileInfo(diary()).size() < before / 4);
    QCOMPARE(besideDiary(), QStringList());
    QCOMPARE(keysIn(*m_store), QStringList { u"20261212100000"_s });
    // The account row, which under the built-in key holds the password, comes through the copy
    // unchanged.
    QCOMPARE(m_store->readAccount()->password, u"574"_s);
    // The compacted diary takes new saves through the store's existing connection.
    QVERIFY(m_store->insertEntry(entry(u"20261213100000"_s)).ok());
}

void DiaryMaintenanceTest::failedCompactionLeavesDiary_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<StoreError::Kind>("error");
    QTest::newRow("diary damaged") << u"damaged"_s << StoreError::Kind::Damaged;
    QTest::newRow("another connection reads") << u"read"_s << StoreError::Kind::Locked;
    QTest::newRow("another connection writes") << u"write"_s << StoreError::Kind::Locked;
}

// A compaction that cannot have the diary to itself leaves it as it is and says why.
void DiaryMaintenanceTest::failedCompactionLeavesDiary()
{
    QFETCH(QString, cause);
    QFETCH(StoreError::Kind, error);
    Sqlite::Connection other;
    std::optional<Sqlite::Transaction> held;
    if (cause == u"damaged"_s) {
        // 64 KiB of one repeated byte is not a diary the key can open.
        m_folder->writeFile(diary(), QByteArray(65536, 'z'));
    } else {
        // The other connection holds a read or write transaction for the whole compaction; held is
        // declared after other, so the transaction ends before the connection closes.
        QVERIFY(other.open(diary(), DatabaseKey::builtIn(), false));
        held.emplace(other,
            cause == u"read"_s ? Sqlite::Transaction::Kind::Read
                               : Sqlite::Transaction::Kind::Write);
        QVERIFY(held->isActive());
    }
    const QByteArray before = TempAppFolder::readFile(diary());
    const StoreStatus done = m_maintenance->compact();
    QVERIFY(!done.ok());
    QCOMPARE(done.error().kind, error);
    // Each failure leaves the diary's bytes as they were and no temporary beside it.
    QCOMPARE(TempAppFolder::readFile(diary()), before);
    QCOMPARE(besideDiary(), QStringList());
}

// A save that has begun before the compaction and ends while it waits for the diary goes in
// first: the compaction then copies it. Were the two to wait on each other, the save would end
// only when the compaction gave up.
void DiaryMaintenanceTest::compactionWaitsOutASave()
{
    // The compaction may start only once the other thread holds a write transaction with its
    // change made but not committed.
    std::latch begun(1);
    bool saved = false;
    std::thread saving([&] {
        Sqlite::Connection other;
        std::optional<Sqlite::Transaction> writing;
        if (other.open(diary(), DatabaseKey::builtIn(), false))
            writing.emplace(other, Sqlite::Transaction::Kind::Write);
        // changed is true only if the open, the transaction and the update all succeeded; the
        // update sets the weather of every row.
        const bool changed
            = writing && writing->isActive() && other.execute("UPDATE book1 SET rs6 = '雪'");
        begun.count_down();
        // Past the merge of the search index, which gives way to the save, into the wait for
        // the diary itself.
        QThread::msleep(2200);
        // The commit comes after the sleep, while the compaction is already waiting.
        saved = changed && writing->commit();
    });
    begun.wait();
    const StoreStatus done = m_maintenance->compact();
    saving.join();
    QVERIFY(saved);
    QVERIFY2(done.ok(), qPrintable(done.error().text()));
    // The weather written by the other thread is in the compacted diary, so the save went in
    // before the copy.
    QCOMPARE((*m_store->findEntry(u"20261212100000"_s))->weather, u"雪"_s);
}

// A restore waits for other connections to let go of the diary, and leaves it to them after a
// while.
void DiaryMaintenanceTest::restoreLeavesDiaryInUse()
{
    const QString backup = outside(u"a.mybak"_s);
    // The entry inserted after the backup is the one a successful restore would remove.
    QVERIFY(m_maintenance->backup(backup).ok());
    QVERIFY(m_store->insertEntry(entry(u"20261213100000"_s)).ok());
    {
        Sqlite::Connection other;
        QVERIFY(other.open(diary(), DatabaseKey::builtIn(), false));
        // The read transaction is still open while the restore runs and ends with the block.
        const Sqlite::Transaction reading(other, Sqlite::Transaction::Kind::Read);
        QVERIFY(reading.isActive());
        const StoreStatus done = m_maintenance->restore(backup, DatabaseKey::builtIn());
        QVERIFY(!done.ok());
        QCOMPARE(done.error().kind, StoreError::Kind::Locked);
    }
    // The diary keeps both entries, so the refused restore changed nothing.
    QCOMPARE(keysIn(*m_store), QStringList({ u"20261212100000"_s, u"20261213100000"_s }));
    QCOMPARE(besideDiary(), QStringList());
}

void DiaryMaintenanceTest::leftoversOfUnfinishedWorkAreRemoved()
{
    using DiaryTemporaries::Purpose;
    // The diary's own journal is a crash's, which the engine plays back; the rest is the user's.
    QStringList kept = { u"user.dbf"_s, u"user.dbf-journal"_s, u"user.ini"_s, u"user.dbf.bak"_s,
        u"uuser.dbf.old"_s, u"user.dbf.new-1"_s, u"user.dbf.restoring-AbCdEf.bak"_s };
    // The fixed names earlier versions used, and the names of work killed half-way.
    QStringList leftovers = { u"uuser.dbf"_s, u"uuser.dbf-journal"_s, u"user.dbf.new"_s,
        u"user.dbf.new-journal"_s, u"user.dbf.restoring"_s, u"user.dbf.restoring-journal"_s };
    // Each purpose makes one real temporary name; its file and that file's journal join the
    // leftovers to be removed.
    for (const Purpose purpose : { Purpose::Creating, Purpose::Restoring, Purpose::Compacting }) {
        const std::optional<QString> made = DiaryTemporaries::create(diary(), purpose);
        QVERIFY(made);
        // Any permission bit besides owner and user read and write makes the masked value
        // non-empty and fails the comparison.
        QCOMPARE(QFileInfo(*made).permissions()
                & ~QFile::Permissions(
                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
            QFile::Permissions());
        leftovers += { QFileInfo(*made).fileName(), QFileInfo(*made).fileName() + u"-journal"_s };
    }
    const QDir folder(m_folder->paths().userFolder());
    // Files are written only where none exists, which leaves the diary and the temporaries just
    // made as they are.
    for (const QString &name : kept + leftovers) {
        if (!QFileInfo::exists(folder.filePath(name)))
            m_folder->writeFile(folder.filePath(name), "x");
    }
    DiaryTemporaries::removeLeftovers(diary());
    QStringList remaining = folder.entryList(QDir::Files);
    remaining.sort();
    kept.sort();
    // Both lists are sorted first, so only the set of names counts and not the order the folder
    // lists them in.
    QCOMPARE(remaining, kept);
}

// Keys checked against the reference implementation's command-line tool, not against this
// program: printf '%s' 心里话 | argon2 0123456789ABCDEF -id -t 3 -m 16 -p 1 -l 32 -r
// (-t 1 -k 8 for the cheap cost). The password is UTF-8 in composed form without the blanks
// around it.
void DiaryMaintenanceTest::passwordMakesTheReferenceKey_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("cheap");
    QTest::addColumn<QByteArray>("key");

    const QByteArray heart = "92792c304c8ae54bf474224f02c0d3f37ca248428731eb229a901ca73abf2471";
    QTest::newRow("shipped cost") << u"心里话"_s << false << heart;
    QTest::newRow("blanks around") << u" 心里话\t"_s << false << heart;
    QTest::newRow("cheap cost") << u"心里话"_s << true
                                << QByteArray("e0192e34769cf965cb0ba4906d1b97de"
                                              "40b87685496a1618c6c2c86833b1b9fb");
    const QByteArray cafe = "09ded63f172ab28c0ca81c6c802ea52570af4094abdedb166e194060f6a87ecd";
    QTest::newRow("composed") << u"caf\u00e9"_s << false << cafe;
    QTest::newRow("decomposed") << u"cafe\u0301"_s << false << cafe;
}

void DiaryMaintenanceTest::passwordMakesTheReferenceKey()
{
    QFETCH(QString, password);
    QFETCH(bool, cheap);
    QFETCH(QByteArray, key);
    // The salt is the 16 text bytes themselves, copied into the start of the salt array.
    DatabaseKey::Salt salt {};
    const QByteArray saltText = "0123456789ABCDEF";
    std::copy(saltText.cbegin(), saltText.cend(), salt.begin());

    const std::optional<DatabaseKey> made = PasswordKey::derive(
        password, salt, cheap ? cheapPasswordCost() : PasswordKey::Cost::shipped());
    QVERIFY(made);
    // The engine takes the raw key followed by the salt its file keeps.
    QCOMPARE(made->engineText().view(), "x'" + key + saltText.toHex() + "'");
}

// Two diaries with one password do not share a key, and the salt a diary's key was made with
// stands at the start of its file, where the login finds it.
void DiaryMaintenanceTest::everyProtectedDiaryHasASaltOfItsOwn()
{
    // No store connection under the built-in key stays open while the file's key is changed below.
    m_store.reset();
    const std::optional<DatabaseKey> first = PasswordKey::fresh(u"同一个"_s, cheapPasswordCost());
    const std::optional<DatabaseKey> second = PasswordKey::fresh(u"同一个"_s, cheapPasswordCost());
    QVERIFY(first && second && first->salt() && second->salt());
    // Two fresh keys from one password differ in key and in salt.
    QVERIFY(!first->sameAs(*second));
    QVERIFY(*first->salt() != *second->salt());
    QVERIFY(*first->salt() != DatabaseKey::Salt {});

    // After the re-encryption the salt read from the file's start is the first key's, and the
    // password alone opens the diary.
    QVERIFY(DiaryMaintenance(diary(), DatabaseKey::builtIn()).reencrypt(*first).ok());
    QCOMPARE(PasswordKey::saltOf(diary()), first->salt());
    QVERIFY(DiaryUnlock::tryPassword(diary(), u"同一个"_s, cheapPasswordCost())->opened);
}

// The test defined after this main is a slot declared in the class above, so its place in the file
// does not matter.
QTEST_GUILESS_MAIN(DiaryMaintenanceTest)
#include "tst_DiaryMaintenance.moc"

// From the initial password to two of the user's own and back: after each change exactly the new
// password opens the diary, with every entry, an account row that holds the password only while
// it is the initial one, a progress report that reaches the end, and nothing left beside it.
void DiaryMaintenanceTest::reencryptionChangesWhatOpensTheDiary()
{
    m_store.reset();
    // A second, 200000-byte entry makes the file big enough that progress is reported while it is
    // rewritten.
    QVERIFY(DiaryStore(diary(), DatabaseKey::builtIn())
                .insertEntry(entry(u"20261212110000"_s, 200000))
                .ok());
    // passwords[0] is the one the diary starts with; each later step re-encrypts from the previous
    // key to a fresh key made from the next password, and the last step returns to the first.
    const QStringList passwords { u"574"_s, u"春天"_s, u"it's 100%"_s, u"574"_s };
    DatabaseKey current = DatabaseKey::builtIn();
    for (qsizetype step = 1; step < passwords.size(); ++step) {
        const QString &password = passwords[step];
        const std::optional<DatabaseKey> next = PasswordKey::fresh(password, cheapPasswordCost());
        qint64 reported = 0;
        qint64 total = 0;
        const StoreStatus done
            = DiaryMaintenance(diary(), current).reencrypt(*next, [&](qint64 bytes, qint64 of) {
                  reported = bytes;
                  total = of;
              });
        QVERIFY2(done.ok(), qPrintable(done.error().text()));
        QVERIFY(total > 0 && reported > 0 && reported <= total);
        // The old password must fail and the new one open; the attempt itself succeeds in both
        // cases and only opened differs.
        for (const QString &tried : { passwords[step - 1], password }) {
            const StoreResult<DiaryUnlock::Attempt> attempt
                = DiaryUnlock::tryPassword(diary(), tried, cheapPasswordCost());
            QVERIFY(attempt.ok());
            QCOMPARE(attempt->opened.has_value(), tried == password);
        }
        DiaryStore reopened(diary(), *next);
        QCOMPARE(keysIn(reopened), QStringList({ u"20261212100000"_s, u"20261212110000"_s }));
        // entry with an empty key serves only to build the expected 200000-byte body.
        QCOMPARE(reopened.findEntry(u"20261212110000"_s).value()->body, entry(u""_s, 200000).body);
        // The account row holds the password only when the new key is the built-in one, and is
        // empty otherwise.
        QCOMPARE(reopened.readAccount()->password, next->isBuiltIn() ? password : QString());
        QCOMPARE(besideDiary(), QStringList());
        // The next step's maintenance opens the diary with the key it was just re-encrypted to.
        current = *next;
    }
}
