/*
 * Opens a zip or tar file, gzip-compressed or not, with libarchive and walks its headers in order,
 * writing each regular-file member into a new temporary folder under a name that safeRelativePath
 * has checked. unpack drives the walk: for each header it reports progress, passes over non-files
 * and unsafe names, and hands the reader to writeMember, which must use up that member's data
 * before the next header is read. A fatal read error stops the walk, and any end short of a clean
 * end of archive adds one closing problem. firstNames opens the file the same way but reads
 * headers alone.
 */
#include "transfer/ArchiveUnpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

namespace ArchiveUnpacker {
namespace {

using ArchivePtr = std::unique_ptr<archive, int (*)(archive *)>;

// Returns an empty pointer when the file cannot be opened, so every caller tests it first; reads
// go in 64 KiB blocks.
ArchivePtr openForReading(const QString &archivePath)
{
    ArchivePtr reader(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_filter_gzip(reader.get());
    if (archive_read_open_filename(
            reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024)
        != ARCHIVE_OK)
        reader.reset();
    return reader;
}

// A warning (an unknown header field, say) still leaves the member readable; the end of the
// archive, a retry or a failure do not.
bool readable(int status)
{
    return status == ARCHIVE_OK || status == ARCHIVE_WARN;
}

QString memberName(archive_entry *member)
{
    if (const char *utf8 = archive_entry_pathname_utf8(member))
        return QString::fromUtf8(utf8);
    return QString::fromLocal8Bit(archive_entry_pathname(member));
}

// Copies the member's data into a new file; false when the archive's data for it is damaged or
// the file cannot be written, and then no half file stays behind.
bool writeMember(archive *reader, const QString &target, bool &fatal)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        // Skipping the data keeps the next header read lined up with the following member.
        archive_read_data_skip(reader);
        return false;
    }
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        // Each block is written at its own offset, so a sparse member's gaps land where they
        // belong.
        if (!readable(status) || !out.seek(offset)
            || out.write(static_cast<const char *>(block), qint64(size)) != qint64(size)) {
            // Only ARCHIVE_FATAL ends the walk; a failed write or a damaged member lets the loop
            // go on to the next header.
            fatal = status == ARCHIVE_FATAL;
            out.remove();
            return false;
        }
    }
}

} // namespace

QString safeRelativePath(const QString &memberName)
{
    QString name = memberName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes first, so "..\x" is caught like "../x"; a colon rules out names
    // such as "C:x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return {};
    const QString clean = QDir::cleanPath(name);
    // cleanPath turns "a/../../b" into "../b", which is refused, and "a/.." into ".", the folder
    // itself rather than a file.
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"))
        || clean == QLatin1String("."))
        return {};
    return clean;
}

Unpacked unpack(const QString &archivePath, const ImportProgress &progress)
{
    Unpacked result;
    const QString archiveName = QFileInfo(archivePath).fileName();
    ArchivePtr reader = openForReading(archivePath);
    auto folder = std::make_shared<QTemporaryDir>();
    if (!reader || !folder->isValid()) {
        result.skipped.append(
            { archiveName, QStringLiteral("文件无法作为压缩包打开，可能已损坏。") });
        return result;
    }
    result.folder = folder;
    const qint64 total = QFileInfo(archivePath).size();
    archive_entry *member = nullptr;
    int status = ARCHIVE_OK;
    bool fatal = false;
    // status keeps the last header result, so after the loop a clean ARCHIVE_EOF can be told apart
    // from a retry or a failure.
    while (!fatal && readable(status = archive_read_next_header(reader.get(), &member))) {
        if (progress.stopped()) {
            result.cancelled = true;
            // The folder and the files written so far stay in the result.
            return result;
        }
        // Filter -1 counts raw bytes read from the file, which fits the total taken from its size
        // on disk.
        progress.tell(archive_filter_bytes(reader.get(), -1), total);
        if (archive_entry_filetype(member) != AE_IFREG)
            continue;
        const QString name = memberName(member);
        const QString origin = archiveName + QLatin1String(": ") + name;
        const QString relative = safeRelativePath(name);
        if (relative.isEmpty()) {
            result.skipped.append(
                { origin, QStringLiteral("文件名指向压缩包以外的位置，已跳过。") });
            continue;
        }
        if (writeMember(reader.get(), folder->filePath(relative), fatal))
            result.files.append(relative);
        else
            result.skipped.append({ origin, QStringLiteral("这一项已损坏，无法解开。") });
    }
    // With no file written, the message names the archive's start instead of a last file.
    if (fatal || status != ARCHIVE_EOF)
        result.skipped.append({ archiveName,
            QStringLiteral("压缩包在“%1”之后已损坏，其余内容无法读取。")
                .arg(result.files.isEmpty() ? QStringLiteral("开头") : result.files.last()) });
    // Reported at the end even after a damaged archive, so the progress always reaches its total.
    progress.tell(total, total);
    return result;
}

QStringList firstNames(const QString &archivePath, int most)
{
    QStringList names;
    ArchivePtr reader = openForReading(archivePath);
    archive_entry *member = nullptr;
    // Stops after most names, at the first unreadable header, or at once when the file did not
    // open; the names are neither checked nor limited to regular files.
    while (
        reader && names.size() < most && readable(archive_read_next_header(reader.get(), &member)))
        names.append(memberName(member));
    return names;
}

} // namespace ArchiveUnpacker
