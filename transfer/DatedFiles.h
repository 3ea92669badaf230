#pragma once

#include "transfer/ImportedEntry.h"

#include <QString>

// Diaries kept as files, one entry each: Markdown or plain text named by the day
// ("2024-03-01.md", "2024-03-01 标题.txt", as journaling folders keep them), in UTF-8 or GBK, with
// an optional block of properties at the top between "---" lines; and RTF files, dated by their
// name or else by when they were last changed. A folder is read with its subfolders.
namespace DatedFiles {

// A single RTF file.
bool recognisesRtf(const QString &path);
// A Markdown or text file named by a day, or a folder holding such files or RTF files.
bool recognises(const QString &path);
ImportBatch read(const QString &path, const ImportProgress &progress = {});

} // namespace DatedFiles
