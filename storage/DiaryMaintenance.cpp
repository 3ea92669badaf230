#include "storage/DiaryMaintenance.h"

#include "storage/DatabaseKey.h"
#include "storage/DiaryFileCheck.h"
#include "storage/DiarySchema.h"
#include "storage/DiaryTemporaries.h"
#include "storage/FullTextIndex.h"
#include "storage/PasswordKey.h"
#include "storage/Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 chunkBytes = qint64(4) << 20;

using ReadChunk = std::function<bool(char *buffer, qint64 bytes, qint64 offset)>;

StoreError failure(const QString &file, const QString &cause)
{
    return { StoreError::Kind::Failed, file, cause };
}

bool copyBytes(const ReadChunk &read, qint64 total, QFileDevice &target,
    const DiaryMaintenance::Progress &progress)
{
    QByteArray buffer(std::min(total, chunkBytes), Qt::Uninitialized);
    for (qint64 done = 0; done < total;) {
        const qint64 bytes = std::min(chunkBytes, total - done);
        if (!read(buffer.data(), bytes, done) || target.write(buffer.constData(), bytes) != bytes)
            return false;
        done += bytes;
        if (progress)
            progress(done, total);
    }
    return true;
}

// The engine's own lock on the diary, held for as long as this lives: other connections, in this
// process or another, wait for it as for any transaction and give up after their busy timeout.
class DiaryLock
{
public:
    enum class Kind {
        // A read transaction. A writer may prepare its change in its journal but cannot put it
        // into the file before the lock is gone, readers change nothing, and a journal left by a
        // crash was played back before the lock was granted: the file's bytes are a whole diary
        // and stay as they are, which is all a copy needs, and other readers carry on meanwhile.
        NoWriter,
        // Nobody else reads or writes, and no other connection has a journal: the engine plays
        // back one left by a crash before it grants the lock. Needed from the first read of a
        // file that is to be replaced until the rename: a journal is known by the diary's name,
        // so one kept by a writer on the old file would be played back into the new one, and a
        // save let in meanwhile would go where nobody reads again. Taken at once rather than as
        // a read lock raised later, so that a writer cannot get in between and leave the two
        // waiting on each other.
        Exclusive,
    };

    std::optional<StoreError> take(const QString &path, const DatabaseKey &key, Kind kind)
    {
        if (!QFileInfo(path).isFile())
            return failure(path, u"日记数据文件不存在。"_s);
        if (m_connection.open(path, key, false)
            && (kind == Kind::NoWriter ? holdShared() : holdExclusive()))
            return std::nullopt;
        return StoreError::fromEngine(path, m_connection.failure());
    }

    Sqlite::Connection &connection() { return m_connection; }

private:
    bool holdShared()
    {
        m_transaction.emplace(m_connection, Sqlite::Transaction::Kind::Read);
        return m_transaction->isActive();
    }

    // In exclusive locking mode the engine keeps the lock of a write transaction once it has
    // ended, so the connection may go on to attach, fill and detach the compacted copy. The mode
    // is set only once the lock is had: in that mode the read lock taken on the way is kept while
    // the engine waits for a writer, whose commit then waits for it in turn until one gives up.
    bool holdExclusive()
    {
        return m_connection.execute("BEGIN EXCLUSIVE")
            && m_connection.execute("PRAGMA main.locking_mode = EXCLUSIVE")
            && m_connection.execute("COMMIT");
    }

    Sqlite::Connection m_connection;
    std::optional<Sqlite::Transaction> m_transaction;
};

// Tells how far an export has come from the length of the file it writes, which grows as the
// engine spills the pages it has written.
class ExportProgress
{
public:
    ExportProgress(Sqlite::Connection &connection, const QString &target,
        const DiaryMaintenance::Progress &progress, qint64 total)
        : m_connection(connection)
        , m_target(QFile::encodeName(target))
        , m_progress(progress)
        , m_total(total)
    {
        if (m_progress)
            sqlite3_progress_handler(connection.handle(), stepsBetweenReports, &report, this);
    }
    ~ExportProgress() { sqlite3_progress_handler(m_connection.handle(), 0, nullptr, nullptr); }
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

private:
    static constexpr int stepsBetweenReports = 20000;

    static int report(void *self)
    {
        const auto *watching = static_cast<const ExportProgress *>(self);
        struct stat written
        {
        };
        if (::stat(watching->m_target.constData(), &written) == 0)
            watching->m_progress(
                std::min(qint64(written.st_size), watching->m_total), watching->m_total);
        return 0;
    }

    Sqlite::Connection &m_connection;
    QByteArray m_target;
    const DiaryMaintenance::Progress &m_progress;
    qint64 m_total;
};

// A diary with a key of its own keeps no password inside: the key is the password's proof. One
// with the built-in key keeps the initial password, which its login compares.
bool forgetPassword(Sqlite::Connection &connection, const DatabaseKey &targetKey)
{
    Sqlite::Statement update(connection, "UPDATE compacted.book3 SET rs1 = ?1 WHERE id = 1");
    update.bind(1, targetKey.isBuiltIn() ? PasswordKey::initialPassword() : QString());
    return update.run();
}

} // namespace

DiaryMaintenance::DiaryMaintenance(QString databaseFile, const DatabaseKey &key)
    : m_file(std::move(databaseFile))
    , m_key(key)
{ }

StoreStatus DiaryMaintenance::backup(const QString &target, const Progress &progress) const
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists()
        && targetInfo.canonicalFilePath() == QFileInfo(m_file).canonicalFilePath())
        return failure(target, u"备份文件不能是日记数据文件本身。"_s);
    DiaryLock lock;
    if (auto problem = lock.take(m_file, m_key, DiaryLock::Kind::NoWriter))
        return *problem;

    // Read through the engine's own handle: a second handle on the file would drop the engine's
    // lock when it closes.
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(lock.connection().handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file)
            != SQLITE_OK
        || !file || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return failure(m_file, u"无法读取日记数据文件。"_s);
    const ReadChunk read = [file](char *buffer, qint64 bytes, qint64 offset) {
        return file->pMethods->xRead(file, buffer, int(bytes), offset) == SQLITE_OK;
    };
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly) || !copyBytes(read, size, copy, progress)
        || !copy.commit())
        return failure(target, u"无法写入备份文件：%1"_s.arg(StoreError::writeCause(target, size)));
    if (QFileInfo(target).size() != size)
        return failure(target, u"备份文件与日记数据文件大小不同。"_s);
    return Done {};
}

StoreStatus DiaryMaintenance::restore(
    const QString &source, const DatabaseKey &sourceKey, const Progress &progress) const
{
    QFile input(source);
    if (!QFileInfo(source).isFile() || !input.open(QIODevice::ReadOnly))
        return failure(source, u"无法读取备份文件。"_s);
    // The copy is what gets checked, so the file that becomes the diary is the one that passed.
    std::optional<QString> checkedFile
        = DiaryTemporaries::create(m_file, DiaryTemporaries::Purpose::Restoring);
    if (!checkedFile)
        return failure(m_file, u"无法在日记的文件夹里新建文件。"_s);
    {
        QFile copy(*checkedFile);
        const ReadChunk read = [&input](char *buffer, qint64 bytes, qint64 offset) {
            return input.seek(offset) && input.read(buffer, bytes) == bytes;
        };
        const bool copied = copy.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)
            && copyBytes(read, input.size(), copy, progress) && copy.flush()
            && ::fsync(copy.handle()) == 0;
        if (!copied) {
            copy.close();
            DiaryTemporaries::remove(*checkedFile);
            return failure(*checkedFile,
                u"无法复制备份文件：%1"_s.arg(StoreError::writeCause(*checkedFile, input.size())));
        }
    }
    if (StoreStatus checked = DiaryFileCheck::checkFile(*checkedFile, sourceKey); !checked) {
        DiaryTemporaries::remove(*checkedFile);
        return checked;
    }
    if (!sourceKey.sameAs(m_key)) {
        StoreResult<QString> rekeyed = rekeyedCopy(*checkedFile, sourceKey, progress);
        DiaryTemporaries::remove(*checkedFile);
        if (!rekeyed)
            return rekeyed.error();
        checkedFile = *rekeyed;
    }
    if (Sqlite::Connection copy;
        !copy.open(*checkedFile, m_key, false) || !DiarySchema::addMissingIndexes(copy)) {
        const StoreError problem = StoreError::fromEngine(*checkedFile, copy.failure());
        DiaryTemporaries::remove(*checkedFile);
        return failure(*checkedFile, u"无法为备份建立索引：%1"_s.arg(problem.cause));
    }
    // A diary the engine cannot read is no one's to write, and is what a restore is for: only
    // a diary in use keeps its place.
    DiaryLock lock;
    if (auto problem = lock.take(m_file, m_key, DiaryLock::Kind::Exclusive);
        problem && problem->kind == StoreError::Kind::Locked) {
        DiaryTemporaries::remove(*checkedFile);
        return *problem;
    }
    return replaceDiaryWith(*checkedFile);
}

StoreStatus DiaryMaintenance::compact(
    const Progress &progress, std::optional<StoreError> *mergeSkipped) const
{
    return rewrite(m_key, progress, mergeSkipped);
}

StoreStatus DiaryMaintenance::reencrypt(const DatabaseKey &newKey, const Progress &progress) const
{
    return rewrite(newKey, progress, nullptr);
}

StoreStatus DiaryMaintenance::rewrite(const DatabaseKey &targetKey, const Progress &progress,
    std::optional<StoreError> *mergeSkipped) const
{
    // Held until the rename, so that nothing is saved to the diary that the copy would lack.
    DiaryLock lock;
    // The index keeps the words of changed and deleted entries until its parts are merged, which
    // is a save like any other, before the copy shuts everyone out. Unmerged, the copy is only
    // larger than it need be.
    std::optional<StoreError> unmerged = FullTextIndex::optimize(m_file, m_key);
    if (mergeSkipped)
        *mergeSkipped = std::move(unmerged);
    if (auto problem = lock.take(m_file, m_key, DiaryLock::Kind::Exclusive))
        return *problem;
    const std::optional<QString> target
        = DiaryTemporaries::create(m_file, DiaryTemporaries::Purpose::Compacting);
    if (!target)
        return failure(m_file, u"无法新建压缩文件。"_s);
    StoreStatus written = exportTo(
        lock.connection(), m_key, *target, targetKey, progress, QFileInfo(m_file).size());
    if (written)
        written = DiaryFileCheck::checkFile(*target, targetKey);
    if (!written) {
        DiaryTemporaries::remove(*target);
        return written;
    }
    return replaceDiaryWith(*target);
}

StoreResult<QString> DiaryMaintenance::rekeyedCopy(
    const QString &copy, const DatabaseKey &copyKey, const Progress &progress) const
{
    const std::optional<QString> target
        = DiaryTemporaries::create(m_file, DiaryTemporaries::Purpose::Restoring);
    if (!target)
        return failure(m_file, u"无法在日记的文件夹里新建文件。"_s);
    Sqlite::Connection connection;
    StoreStatus written = connection.open(copy, copyKey, false)
        ? exportTo(connection, copyKey, *target, m_key, progress, QFileInfo(copy).size())
        : StoreStatus(StoreError::fromEngine(copy, connection.failure()));
    if (written)
        written = DiaryFileCheck::checkFile(*target, m_key);
    if (!written) {
        DiaryTemporaries::remove(*target);
        return written.error();
    }
    return *target;
}

StoreStatus DiaryMaintenance::exportTo(Sqlite::Connection &connection, const DatabaseKey &sourceKey,
    const QString &target, const DatabaseKey &targetKey, const Progress &progress, qint64 total)
{
    const DatabaseKey::EngineText key = targetKey.engineText();
    Sqlite::Statement attach(connection, "ATTACH DATABASE ?1 AS compacted KEY ?2");
    attach.bind(1, target).bind(2, key.view());
    const bool attached = attach.run();
    Sqlite::Statement pageSize(connection, "PRAGMA main.cipher_page_size");
    if (!attached || pageSize.step() != Sqlite::Statement::Step::Row)
        return StoreError::fromEngine(target, connection.failure());
    // The copy keeps the diary's page layout, which every connection assumes.
    const QByteArray layout = "PRAGMA compacted.cipher_page_size = "
        + QByteArray::number(pageSize.integer(0)) + "; PRAGMA compacted.synchronous = FULL";
    bool exported = connection.execute(layout.constData());
    if (exported) {
        const ExportProgress watching(connection, target, progress, total);
        // Deferred, so that only the copy, the one file written, takes part in the commit: a
        // commit over two files goes through a super-journal beside the diary, which a kill in
        // the middle of it leaves there for good.
        Sqlite::Transaction writing(connection, Sqlite::Transaction::Kind::Read);
        exported = writing.isActive() && connection.execute("SELECT sqlcipher_export('compacted')")
            && (sourceKey.sameAs(targetKey) || forgetPassword(connection, targetKey))
            && writing.commit();
    }
    // Let go of the copy, which the check opens and the rename moves.
    exported = connection.execute("DETACH DATABASE compacted") && exported;
    if (!exported)
        return failure(target,
            u"无法写入压缩文件：%1"_s.arg(
                StoreError::fromEngine(target, connection.failure()).cause));
    if (progress)
        progress(total, total);
    return Done {};
}

StoreStatus DiaryMaintenance::replaceDiaryWith(const QString &checkedFile) const
{
    // No journal of the diary is live while the lock is held: one there is a leftover, which
    // would be played back into the new file.
    const QString journal = m_file + u"-journal"_s;
    if ((QFileInfo::exists(journal) && !QFile::remove(journal))
        || std::rename(
               QFile::encodeName(checkedFile).constData(), QFile::encodeName(m_file).constData())
            != 0) {
        DiaryTemporaries::remove(checkedFile);
        return failure(m_file, u"无法替换日记数据文件。"_s);
    }
    return Done {};
}

std::optional<qint64> DiaryMaintenance::size() const
{
    const QFileInfo info(m_file);
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

QString DiaryMaintenance::megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 2);
}
