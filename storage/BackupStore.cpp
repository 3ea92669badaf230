/*
 * Takes, lists, writes out and prunes diary backups kept in a folder with a snapshots subfolder
 * and a pages subfolder. take opens the diary through DiaryPages and loads the page store.
 * takeWith then reads every page through readPages until one reading finds the diary's state equal
 * before and after, writes the snapshot under the unchecked ending, reads it back through verify
 * and renames it to the snapshot ending only if that passes. list reads headers only, writeOut
 * joins a snapshot's pages into one file, and prune drops snapshots, leftovers and unreferenced
 * pages.
 */
#include "storage/BackupStore.h"

#include "storage/BackupFiles.h"
#include "storage/BackupFormat.h"
#include "storage/BackupHistory.h"
#include "storage/BackupPages.h"
#include "storage/SnapshotVfs.h"
#include "storage/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Defined before the include so that the header declares the codec-enabled API.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// list only picks up files with this ending, and takeWith renames a file to it only after verify
// passes.
const QString snapshotEnding = u".snapshot"_s;
// A snapshot written and not yet checked.
const QString uncheckedEnding = u".unchecked"_s;

// A save that comes in while the pages are read makes them be read again; a diary saved this
// often is backed up at the next attempt.
constexpr int readingsBeforeGivingUp = 5;

StoreError failure(const QString &file, const QString &cause)
{
    return { StoreError::Kind::Failed, file, cause };
}

} // namespace

// The diary's file as the engine has it open. Pages are read through the engine's own handle, so
// that no second handle on the file drops the engine's locks when it closes.
class DiaryPages
{
public:
    // Fails when the path is not a regular file. Otherwise it opens the connection with key and
    // asks the engine for the main database's file pointer, which read and state then use; a null
    // pointer counts as a failure too.
    std::optional<StoreError> open(const QString &databaseFile, const DatabaseKey &key)
    {
        if (!QFileInfo(databaseFile).isFile())
            return failure(databaseFile, u"日记数据文件不存在。"_s);
        if (!m_connection.open(databaseFile, key, false)
            || sqlite3_file_control(
                   m_connection.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &m_file)
                != SQLITE_OK
            || !m_file)
            return StoreError::fromEngine(databaseFile, m_connection.failure());
        return std::nullopt;
    }

    // What a reader of the diary sees at one moment, between saves: the first page, which every
    // save rewrites, the length and the number of entries.
    struct State
    {
        QByteArray firstPage;
        qint64 bytes = 0;
        qint64 entries = 0;

        bool operator==(const State &) const = default;
    };
    // The count, the size and page 0 are all taken inside one read transaction. A size that is not
    // a whole number of pages, or any failing step, yields nothing; an empty file yields bytes 0
    // and no read.
    std::optional<State> state()
    {
        Sqlite::Transaction reading(m_connection, Sqlite::Transaction::Kind::Read);
        Sqlite::Statement count(m_connection, "SELECT count(*) FROM book1");
        State state;
        sqlite3_int64 bytes = 0;
        state.firstPage.resize(Sqlite::pageBytes);
        if (!reading.isActive() || count.step() != Sqlite::Statement::Step::Row
            || m_file->pMethods->xFileSize(m_file, &bytes) != SQLITE_OK
            || bytes % Sqlite::pageBytes != 0 || (bytes > 0 && !read(0, state.firstPage.data())))
            return std::nullopt;
        state.bytes = bytes;
        state.entries = count.integer(0);
        return state;
    }

    // Reads the page whose offset is page × pageBytes; if pageBytes were 4096, page 3 would start
    // at byte 12288. buffer must hold pageBytes bytes.
    bool read(qint64 page, char *buffer)
    {
        return m_file->pMethods->xRead(m_file, buffer, Sqlite::pageBytes, page * Sqlite::pageBytes)
            == SQLITE_OK;
    }

    const Sqlite::Connection &connection() const { return m_connection; }

private:
    Sqlite::Connection m_connection;
    sqlite3_file *m_file = nullptr;
};

namespace {

// Reads the diary's pages into the store, with their hashes in order; between the two states
// no save changed the file, so the pages are those of one moment.
struct Reading
{
    BackupFormat::Snapshot snapshot;
    bool unchanged = false;
};

// Reading stops at the first failed read or store add and returns that error; pages already added
// stay in the store.
StoreResult<Reading> readPages(
    const QString &databaseFile, DiaryPages &diary, BackupPages &store, const QDateTime &now)
{
    const auto unreadable
        = [&] { return StoreError::fromEngine(databaseFile, diary.connection().failure()); };
    const std::optional<DiaryPages::State> before = diary.state();
    if (!before)
        return unreadable();
    Reading reading;
    // Stamped with now and with the entry count of the first state; the hash list starts empty and
    // grows in page order.
    reading.snapshot = { now, before->entries, Sqlite::pageBytes, {} };
    QByteArray page(Sqlite::pageBytes, Qt::Uninitialized);
    for (qint64 index = 0; index < before->bytes / Sqlite::pageBytes; ++index) {
        if (!diary.read(index, page.data()))
            return failure(databaseFile, u"无法读取日记数据文件。"_s);
        const BackupFormat::PageHash hash = BackupFormat::hashOf(page.constData(), page.size());
        if (StoreStatus added = store.add(hash, page.constData()); !added)
            return added.error();
        reading.snapshot.pages.append(hash);
    }
    const std::optional<DiaryPages::State> after = diary.state();
    if (!after)
        return unreadable();
    // Equality covers the first page, the length and the entry count together.
    reading.unchanged = *after == *before;
    return reading;
}

// Opens the diary snapshot holds with key, checks it through and counts its entries: nothing
// when it is whole and holds entries, else what is wrong.
std::optional<QString> readBack(const BackupFormat::Snapshot &snapshot, BackupPages &store,
    const DatabaseKey &key, qint64 entries)
{
    // The engine sees the snapshot as a file of pages.size() pages; each page it asks for is
    // fetched from the store by its hash with Check::Cipher, and a failed fetch fails the engine's
    // read.
    const SnapshotVfs::Mount mount(
        snapshot.pages.size(), snapshot.pageBytes, [&](qint64 index, char *buffer) {
            return store.read(snapshot.pages[index], buffer, BackupPages::Check::Cipher).ok();
        });
    Sqlite::Connection copy;
    if (!copy.openReadOnly(mount.name(), key, SnapshotVfs::Mount::vfsName()))
        return u"备份打不开。"_s;
    // With a limit of 1 the check reports at most one problem and gives a single row "ok" when
    // there is none.
    Sqlite::Statement check(copy, "PRAGMA integrity_check(1)");
    if (check.step() != Sqlite::Statement::Step::Row || check.text(0) != u"ok"_s)
        return u"备份读回来时已损坏。"_s;
    Sqlite::Statement count(copy, "SELECT count(*) FROM book1");
    // The count must equal the one seen while reading; a diary read with 120 entries whose backup
    // counts 119 is refused.
    if (count.step() != Sqlite::Statement::Step::Row || count.integer(0) != entries)
        return u"备份里的日记篇数与日记本不同。"_s;
    return std::nullopt;
}

} // namespace

BackupStore::BackupStore(QString folder)
    : m_folder(std::move(folder))
{ }

QString BackupStore::snapshots() const
{
    return m_folder + u"/snapshots"_s;
}

QString BackupStore::pages() const
{
    return m_folder + u"/pages"_s;
}

StoreResult<BackupStore::Backup> BackupStore::take(
    const QString &databaseFile, const DatabaseKey &key, const QDateTime &now) const
{
    if (!QFileInfo(m_folder).isDir())
        return failure(m_folder, u"备份文件夹不存在。如果它在移动磁盘上，请接上磁盘。"_s);
    // Only the two subfolders are created here. The folder itself must already exist, as checked
    // just above.
    if (!BackupFiles::makePrivateFolder(snapshots()) || !BackupFiles::makePrivateFolder(pages()))
        return failure(m_folder,
            u"无法写入备份文件夹：%1"_s.arg(StoreError::writeCause(snapshots() + u"/x"_s, 0)));
    DiaryPages diary;
    if (auto problem = diary.open(databaseFile, key))
        return *problem;
    BackupPages store(pages());
    store.load(Sqlite::pageBytes);
    // takeWith runs once, and once more only when forgetDamaged reports something. The second
    // result is returned whatever it is.
    StoreResult<Backup> taken = takeWith(databaseFile, diary, store, key, now);
    // A page that was damaged in the folder since an earlier backup stored it is stored again.
    if (!taken && store.forgetDamaged())
        return takeWith(databaseFile, diary, store, key, now);
    return taken;
}

StoreResult<BackupStore::Backup> BackupStore::takeWith(const QString &databaseFile,
    DiaryPages &diary, BackupPages &store, const DatabaseKey &key, const QDateTime &now) const
{
    std::optional<Reading> consistent;
    // At most readingsBeforeGivingUp readings are made. Each one adds its pages to the store, even
    // one that is then discarded, and the first unchanged reading is kept. An engine or store
    // error ends the loop at once.
    for (int attempt = 0; attempt < readingsBeforeGivingUp && !consistent; ++attempt) {
        StoreResult<Reading> reading = readPages(databaseFile, diary, store, now);
        if (!reading)
            return reading.error();
        if (reading->unchanged)
            consistent = *reading;
    }
    if (!consistent)
        return failure(databaseFile, u"日记一直在保存，这次没有备份，稍后会再试。"_s);
    if (StoreStatus finished = store.finishPack(); !finished)
        return finished.error();
    const QString name = BackupFiles::freshName();
    // A file with this ending is not listed; prune removes it once it is older than a day.
    const QString unchecked = snapshots() + u'/' + name + uncheckedEnding;
    if (StoreStatus written
        = BackupFiles::write(unchecked, BackupFormat::encodeSnapshot(consistent->snapshot));
        !written)
        return written.error();
    const QString file = snapshots() + u'/' + name + snapshotEnding;
    // The snapshot is decoded again from the written file, not taken from memory, so a write that
    // went wrong on disk is caught.
    StoreStatus checked = verify(unchecked, store, key, consistent->snapshot.entries);
    if (checked && !QFile::rename(unchecked, file))
        checked = failure(file, u"无法写入备份文件夹。"_s);
    if (!checked) {
        // Removed on every failure; the pages that were added stay until prune finds them
        // unreferenced.
        QFile::remove(unchecked);
        return checked.error();
    }
    // made is returned in UTC, and entries is the count from the first state.
    return Backup { file, now.toUTC(), consistent->snapshot.entries };
}

StoreStatus BackupStore::verify(
    const QString &snapshotFile, BackupPages &store, const DatabaseKey &key, qint64 entries)
{
    const std::optional<BackupFormat::Snapshot> snapshot
        = BackupFormat::decodeSnapshot(BackupFiles::read(snapshotFile));
    if (!snapshot)
        return failure(snapshotFile, u"备份读回来时已损坏。"_s);
    const std::optional<QString> problem = readBack(*snapshot, store, key, entries);
    if (!problem)
        return Done {};
    // Which pages were damaged, so that the next attempt stores them again.
    QByteArray page(snapshot->pageBytes, Qt::Uninitialized);
    // The results are ignored: these reads only matter for their effect on the store, which take's
    // forgetDamaged then acts on.
    for (const BackupFormat::PageHash &hash : snapshot->pages)
        store.read(hash, page.data());
    return failure(snapshotFile, *problem);
}

QList<BackupStore::Backup> BackupStore::list() const
{
    QList<Backup> backups;
    // Only files with the snapshot ending are read, and only headerBytes of each; a file that
    // cannot be opened or whose header does not decode is skipped.
    const QStringList files = QDir(snapshots()).entryList({ u"*"_s + snapshotEnding }, QDir::Files);
    for (const QString &name : files) {
        const QString file = snapshots() + u'/' + name;
        QFile reading(file);
        if (!reading.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<BackupFormat::Snapshot> header
            = BackupFormat::decodeSnapshotHeader(reading.read(BackupFormat::headerBytes)))
            backups.append({ file, header->made, header->entries });
    }
    // Newest first; backups made at the same moment keep no defined order, since std::sort is not
    // stable.
    std::sort(backups.begin(), backups.end(),
        [](const Backup &a, const Backup &b) { return a.made > b.made; });
    return backups;
}

// The whole snapshot is decoded and the store is loaded with its page size. The pages are written
// to target in order, and the first page that cannot be read ends the run with its error, leaving
// target as far as it got.
StoreStatus BackupStore::writeOut(const Backup &backup, const QString &target) const
{
    const std::optional<BackupFormat::Snapshot> snapshot
        = BackupFormat::decodeSnapshot(BackupFiles::read(backup.file));
    if (!snapshot)
        return failure(backup.file, u"这份自动备份已损坏。"_s);
    BackupPages store(pages());
    store.load(snapshot->pageBytes);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failure(target, StoreError::writeCause(target, 0));
    QByteArray page(snapshot->pageBytes, Qt::Uninitialized);
    for (const BackupFormat::PageHash &hash : snapshot->pages) {
        if (StoreStatus read = store.read(hash, page.data()); !read)
            return read;
        if (out.write(page) != page.size())
            return failure(target, StoreError::writeCause(target, page.size()));
    }
    if (!out.flush())
        return failure(target, StoreError::writeCause(target, page.size()));
    return Done {};
}

void BackupStore::prune(const QDateTime &now) const
{
    QList<Backup> backups = list();
    QList<QDateTime> made;
    for (const Backup &backup : backups)
        made.append(backup.made);
    const QList<qsizetype> removed = BackupHistory::toRemove(made, now);
    // Positions are removed from the end, so when they ascend each removal leaves the earlier
    // positions pointing at the same backups.
    for (auto position = removed.rbegin(); position != removed.rend(); ++position) {
        QFile::remove(backups[*position].file);
        backups.removeAt(*position);
    }
    // What a killed run left: a snapshot never checked, or never whole.
    const QDateTime dayAgo = now.addDays(-1);
    // Any file without the snapshot ending is removed once it is older than a day; a younger one
    // is left, so a file being written now is not removed.
    for (const QString &name : QDir(snapshots()).entryList(QDir::Files)) {
        if (!name.endsWith(snapshotEnding)
            && BackupFiles::olderThan(snapshots() + u'/' + name, dayAgo))
            QFile::remove(snapshots() + u'/' + name);
    }
    // The union of the page hashes of every snapshot still kept; removeUnreferenced is given now
    // as well.
    BackupPages::PageSet referenced;
    for (const Backup &backup : std::as_const(backups)) {
        const std::optional<BackupFormat::Snapshot> snapshot
            = BackupFormat::decodeSnapshot(BackupFiles::read(backup.file));
        // Which pages a damaged snapshot held is not known: none is removed then.
        if (!snapshot)
            return;
        referenced.insert(snapshot->pages.cbegin(), snapshot->pages.cend());
    }
    BackupPages store(pages());
    store.load(Sqlite::pageBytes);
    store.removeUnreferenced(referenced, now);
}

qint64 BackupStore::bytesOnDisk() const
{
    // The sum of the bytes in both subfolders.
    return BackupFiles::bytesIn(snapshots()) + BackupFiles::bytesIn(pages());
}
