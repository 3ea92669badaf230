#pragma once

#include "transfer/ImportedEntry.h"

#include <QString>
#include <QStringList>

#include <memory>

// A zip or tar export taken apart into a private temporary folder, member by member: a damaged
// member, or one whose name would land outside the folder, is skipped and told, and the rest still
// comes out. Links and devices are never made: an export holds plain files.
namespace ArchiveUnpacker {

struct Unpacked
{
    // Null when the file could not be opened as an archive at all.
    std::shared_ptr<QTemporaryDir> folder;
    // The members written, as paths relative to the folder with '/' between parts.
    QStringList files;
    QList<ImportProblem> skipped;
    bool cancelled = false;
};

Unpacked unpack(const QString &archivePath, const ImportProgress &progress = {});

// The names of the first members, read from the headers alone: enough to tell one export from
// another without unpacking it.
QStringList firstNames(const QString &archivePath, int most);

// The member's name as a relative path inside the folder, or empty when it is absolute or climbs
// out of it.
QString safeRelativePath(const QString &memberName);

} // namespace ArchiveUnpacker
