#include "storage/DiaryMaintenance.h"

#include "storage/DatabaseKey.h"
#include "storage/DiaryFileCheck.h"
#include "storage/DiarySchema.h"
#include "storage/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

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

// A read transaction holds the file's shared lock from its first read to its end: no writer can
// commit meanwhile, and a rollback journal left by a crash has been played back first.
class ReadLock
{
public:
    std::optional<StoreError> take(const QString &path, const DatabaseKey &key)
    {
        if (!QFileInfo(path).isFile())
            return failure(path, u"日记数据文件不存在。"_s);
        if (m_connection.open(path, key, false)) {
            m_transaction.emplace(m_connection, Sqlite::Transaction::Kind::Read);
            Sqlite::Statement firstRead(m_connection, "SELECT count(*) FROM sqlite_master");
            if (m_transaction->isActive() && firstRead.step() == Sqlite::Statement::Step::Row)
                return std::nullopt;
        }
        return failure(path, u"无法读取日记数据文件（%1）。"_s.arg(m_connection.failure().text));
    }

    Sqlite::Connection &connection() { return m_connection; }

private:
    Sqlite::Connection m_connection;
    std::optional<Sqlite::Transaction> m_transaction;
};

} // namespace

DiaryMaintenance::DiaryMaintenance(QString databaseFile, const DatabaseKey &key)
    : m_file(std::move(databaseFile))
    , m_key(key)
{ }

QString DiaryMaintenance::compactionFile() const
{
    return QFileInfo(m_file).dir().filePath(u"uuser.dbf"_s);
}

QString DiaryMaintenance::restoreFile() const
{
    return m_file + u".restoring"_s;
}

StoreStatus DiaryMaintenance::backup(const QString &target, const Progress &progress) const
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists()
        && targetInfo.canonicalFilePath() == QFileInfo(m_file).canonicalFilePath())
        return failure(target, u"备份文件不能是日记数据文件本身。"_s);
    ReadLock lock;
    if (auto problem = lock.take(m_file, m_key))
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
        return failure(target, u"无法写入备份文件（%1）。"_s.arg(copy.errorString()));
    if (QFileInfo(target).size() != size)
        return failure(target, u"备份文件与日记数据文件大小不同。"_s);
    return Done {};
}

StoreStatus DiaryMaintenance::restore(const QString &source, const Progress &progress) const
{
    QFile input(source);
    if (!QFileInfo(source).isFile() || !input.open(QIODevice::ReadOnly))
        return failure(source, u"无法读取备份文件。"_s);
    // The copy is what gets checked, so the file that becomes the diary is the one that passed.
    const QString checkedFile = restoreFile();
    QFile::remove(checkedFile);
    {
        QFile copy(checkedFile);
        const ReadChunk read = [&input](char *buffer, qint64 bytes, qint64 offset) {
            return input.seek(offset) && input.read(buffer, bytes) == bytes;
        };
        const bool copied = copy.open(QIODevice::NewOnly)
            && copyBytes(read, input.size(), copy, progress) && copy.flush()
            && ::fsync(copy.handle()) == 0;
        if (!copied) {
            const QString problem = copy.errorString();
            copy.close();
            QFile::remove(checkedFile);
            return failure(checkedFile, u"无法复制备份文件（%1）。"_s.arg(problem));
        }
    }
    if (StoreStatus checked = DiaryFileCheck::checkFile(checkedFile, m_key); !checked) {
        QFile::remove(checkedFile);
        return checked;
    }
    if (Sqlite::Connection copy;
        !copy.open(checkedFile, m_key, false) || !DiarySchema::addMissingIndexes(copy)) {
        const QString problem = copy.failure().text;
        QFile::remove(checkedFile);
        return failure(checkedFile, u"无法为备份建立索引（%1）。"_s.arg(problem));
    }
    return replaceDiaryWith(checkedFile);
}

StoreStatus DiaryMaintenance::compact() const
{
    const QString target = compactionFile();
    // A journal of the old copy would be played back into the new one.
    for (const QString &leftover : { target, target + u"-journal"_s }) {
        if (QFileInfo::exists(leftover) && !QFile::remove(leftover))
            return failure(leftover, u"无法删除上次压缩留下的文件。"_s);
    }
    // Held until the rename, so that nothing is saved to the diary that the copy would lack.
    ReadLock lock;
    if (auto problem = lock.take(m_file, m_key))
        return *problem;

    StoreStatus written = exportTo(target);
    if (written)
        written = DiaryFileCheck::checkFile(target, m_key);
    if (!written) {
        QFile::remove(target);
        return written;
    }
    return replaceDiaryWith(target);
}

StoreStatus DiaryMaintenance::exportTo(const QString &target) const
{
    Sqlite::Connection connection;
    if (!connection.open(m_file, m_key, false))
        return failure(m_file, u"无法打开日记数据文件（%1）。"_s.arg(connection.failure().text));
    // An attached file is opened with the connection's flags, which do not create files.
    if (QFile made(target); !made.open(QIODevice::NewOnly))
        return failure(target, u"无法新建压缩文件（%1）。"_s.arg(made.errorString()));
    const DatabaseKey::EngineText key = m_key.engineText();
    Sqlite::Statement attach(connection, "ATTACH DATABASE ?1 AS compacted KEY ?2");
    attach.bind(1, target).bind(2, key.view());
    const bool attached = attach.run();
    Sqlite::Statement pageSize(connection, "PRAGMA main.cipher_page_size");
    if (!attached || pageSize.step() != Sqlite::Statement::Step::Row)
        return failure(target, connection.failure().text);
    // The copy keeps the diary's page layout, which every connection assumes.
    const QByteArray layout = "PRAGMA compacted.cipher_page_size = "
        + QByteArray::number(pageSize.integer(0)) + "; PRAGMA compacted.synchronous = FULL";
    bool exported = connection.execute(layout.constData());
    if (exported) {
        // Deferred: the diary itself is only read, and a reserved lock on it would fail the commit
        // while the read lock is held.
        Sqlite::Transaction writing(connection, Sqlite::Transaction::Kind::Read);
        exported = writing.isActive() && connection.execute("SELECT sqlcipher_export('compacted')")
            && writing.commit();
    }
    if (!exported)
        return failure(target, u"无法写入压缩文件（%1）。"_s.arg(connection.failure().text));
    return Done {};
}

StoreStatus DiaryMaintenance::replaceDiaryWith(const QString &checkedFile) const
{
    // A rollback journal of the file being replaced would be played back into the new one.
    const QString journal = m_file + u"-journal"_s;
    if ((QFileInfo::exists(journal) && !QFile::remove(journal))
        || std::rename(
               QFile::encodeName(checkedFile).constData(), QFile::encodeName(m_file).constData())
            != 0) {
        QFile::remove(checkedFile);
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
