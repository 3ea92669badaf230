#pragma once

#include "storage/StoreError.h"

#include <QByteArray>
#include <QString>

class DatabaseKey;

// Whether a file is a diary this program can open: its key, its pages and the four tables with
// their columns in place and their single rows present. Nothing in the file is changed.
namespace DiaryFileCheck {

StoreStatus checkFile(const QString &path, const DatabaseKey &key);
// The same check on bytes that are not yet a file, such as a fuzzer's input.
StoreStatus checkBytes(const QByteArray &bytes, const DatabaseKey &key);

} // namespace DiaryFileCheck
