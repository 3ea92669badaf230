/*
 * Writes backup files so that each exists under its final name only once it is whole on the disk.
 * write puts the bytes into a path ending in unfinishedEnding, and keep flushes, fsyncs, renames
 * and syncs the folder, removing the unfinished file on any failure. The other helpers give names,
 * private folders, reads, ages and folder sizes to the code that keeps the backups.
 */
#include "storage/BackupFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace BackupFiles {

namespace {

// A rename reaches the disk with its folder.
bool syncFolder(const QString &folder)
{
    // Opening the folder itself read-only gives a handle that fsync accepts; syncing it makes the
    // rename's new folder entry durable, not only the file's bytes.
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
}

} // namespace

StoreError writeFailure(const QString &file, qint64 bytes)
{
    return { StoreError::Kind::Failed, file,
        u"无法写入备份：%1"_s.arg(StoreError::writeCause(file, bytes)) };
}

QString freshName()
{
    // The UTC time in this fixed-width form sorts as text in the same order as in time; the 64-bit
    // random number is written in hex and padded to 16 digits, so every name has the same length,
    // e.g. one ending in -00000000000000ff.
    return QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmsszzz'Z'"_s) + u'-'
        + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
}

bool makePrivateFolder(const QString &path)
{
    return QDir().mkpath(path)
        && QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

StoreStatus write(const QString &path, const QByteArray &bytes)
{
    QFile file(path + unfinishedEnding);
    // Truncate reuses a leftover unfinished file of the same name; a short write counts as a
    // failure and the partial file is removed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, privateFile)
        || file.write(bytes) != bytes.size()) {
        file.close();
        QFile::remove(file.fileName());
        return writeFailure(path, bytes.size());
    }
    return keep(file, path);
}

StoreStatus keep(QFile &file, const QString &finalPath)
{
    const bool kept = file.flush() && ::fsync(file.handle()) == 0;
    // The check that follows a backup reads it back from the disk, not from the memory that
    // wrote it.
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    // The size is taken before close, so the failure can name the bytes that reached the file.
    const qint64 size = file.size();
    file.close();
    if (!kept
        || ::rename(QFile::encodeName(file.fileName()).constData(),
               QFile::encodeName(finalPath).constData())
            != 0
        || !syncFolder(QFileInfo(finalPath).absolutePath())) {
        QFile::remove(file.fileName());
        return writeFailure(finalPath, size);
    }
    return Done {};
}

bool olderThan(const QString &path, const QDateTime &moment)
{
    const QFileInfo info(path);
    // A missing file is not older than any moment.
    return info.exists() && info.lastModified() < moment;
}

qint64 bytesIn(const QString &folder)
{
    qint64 bytes = 0;
    for (QDirIterator files(folder, QDir::Files); files.hasNext();)
        bytes += files.nextFileInfo().size();
    return bytes;
}

} // namespace BackupFiles
