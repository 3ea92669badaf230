#pragma once

#include "storage/StoreError.h"

#include <QString>

#include <atomic>
#include <functional>

class DiaryStore;

// The whole diary in a form anyone can read without this program: a folder with one Markdown
// file for each entry, its date, time, title, weather, category and 常用 mark in a block of
// properties at the top, the formatting that Markdown has written as Markdown and the rest as
// plain text; the pictures as files beside it, named after it; and index.json, which lists every
// entry with its file. Importing the folder brings the entries back.
namespace DiaryExport {

using Progress = std::function<void(qint64 done, qint64 total)>;

// Writes the folder target, which must not exist, for its user alone; it appears under its name
// only once it is whole, so a cancel or a failure leaves nothing behind. The number of entries.
StoreResult<qint64> write(DiaryStore &store, const QString &target, const Progress &progress,
    const std::atomic<bool> &cancelled);

} // namespace DiaryExport
