/*
 * Turns engine failures and failed writes into Chinese messages for the user, each tagged with a
 * Kind the caller can act on. fromEngine switches on the primary result code and refines some
 * codes by the extended code, by the file's header or by the start of the engine's English text.
 * Codes it does not match become Failed with their number. writeCause finds out why a write failed
 * by probing the file's folder.
 */
#include "storage/StoreError.h"

#include "storage/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <unistd.h>

#include <cerrno>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compares the first 16 bytes with the plain SQLite header, including its closing NUL; a file that
// is short or cannot be opened does not count.
bool isPlainSqliteFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

QString StoreError::text() const
{
    // A refused search blames the word, so no file is named.
    if (kind == Kind::Query)
        return cause;
    return u"无法使用日记数据文件“%1”：%2"_s.arg(QDir::toNativeSeparators(file), cause);
}

QString StoreError::lockedCause()
{
    return u"日记本正被另一个程序使用，请稍后再试。"_s;
}

// The first check that holds wins: a folder standing in the file's place, then a missing folder,
// then no write access, then too little space, where writing 1000000 bytes with 500000 free is
// reported as a full disk.
QString StoreError::writeCause(const QString &file, qint64 bytes)
{
    const QFileInfo info(file);
    if (info.isDir())
        return u"这是一个文件夹，不是文件。"_s;
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return u"文件夹不存在。"_s;
    // errno is read right after access fails, so EROFS tells a read-only disk apart from a lack of
    // permission.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return errno == EROFS ? u"文件夹在只读的磁盘上。"_s : u"没有写入这个文件夹的权限。"_s;
    if (QStorageInfo(folder).bytesAvailable() < bytes)
        return u"磁盘已满，无法写入。"_s;
    return u"写入文件时出错，磁盘可能有问题。"_s;
}

StoreError StoreError::fromEngine(const QString &file, const Sqlite::Failure &failure)
{
    const auto error = [&file](Kind kind, const QString &cause) {
        return StoreError { kind, file, cause };
    };
    switch (failure.code) {
    // A wrong key and a plain database both make the engine reject the file; only the header check
    // separates them.
    case SQLITE_NOTADB:
        if (isPlainSqliteFile(file))
            return error(Kind::PlainDatabase, u"这是一个未加密的数据库文件，不是本程序的日记。"_s);
        return error(Kind::Damaged, u"文件已损坏，或者不是用本程序的密钥加密的日记。"_s);
    case SQLITE_CORRUPT:
        return error(Kind::Damaged, u"文件已损坏。"_s);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return error(Kind::Locked, lockedCause());
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return error(Kind::Unreadable, u"无法打开文件，可能没有读写它的权限。"_s);
    case SQLITE_READONLY:
        // The engine refuses to write to a file that was renamed over since it was opened.
        if (failure.extendedCode == SQLITE_READONLY_DBMOVED)
            return error(Kind::Locked, u"文件刚被另一个程序替换，请再试一次。"_s);
        return error(Kind::ReadOnly, u"文件或它所在的文件夹是只读的，无法写入。"_s);
    case SQLITE_FULL:
        return error(Kind::Failed, u"磁盘已满，无法写入。"_s);
    case SQLITE_IOERR:
        return error(Kind::Failed, u"读写文件时出错，磁盘可能有问题。"_s);
    // A missing table or column and a bad search share this code, so the engine's English text is
    // matched instead.
    case SQLITE_ERROR:
        if (failure.text.startsWith(u"no such table"_s)
            || failure.text.startsWith(u"no such column"_s))
            return error(
                Kind::NotADiary, u"文件可以打开，但缺少日记的数据表，不是本程序的日记。"_s);
        if (failure.text.startsWith(u"malformed MATCH expression"_s))
            return error(Kind::Query, u"无法搜索这个词，请换一个词再试。"_s);
        break;
    default:
        break;
    }
    return error(Kind::Failed, u"数据库出错（错误代码 %1）。"_s.arg(failure.code));
}
