#pragma once

#include "storage/StoreError.h"

#include <QString>

#include <functional>
#include <optional>

class DatabaseKey;

namespace Sqlite {
class Connection;
} // namespace Sqlite

// The full-text index inside the diary, an index table of the engine over book1's date,
// weather, title and body. It holds no text of its own: it reads the entries' rows, so an entry's
// words leave it before its row changes and come back after, in the same transaction.
namespace FullTextIndex {

inline constexpr const char *createTable
    = "CREATE VIRTUAL TABLE entry_words USING fts4(content=\"book1\", rs1, rs2, rs6, rs7, "
      "tokenize=vellumine)";

bool exists(Sqlite::Connection &connection);
bool remove(Sqlite::Connection &connection, qint64 entryId);
bool add(Sqlite::Connection &connection, qint64 entryId);
// Merges the index into one part without the words of entries since changed or deleted, in a
// transaction of its own; nothing to do for a diary without the index.
std::optional<StoreError> optimize(const QString &databaseFile, const DatabaseKey &key);

using Progress = std::function<void(qint64 done, qint64 total)>;

// Makes the index of a diary that has none, all in one transaction: a failure or a power cut
// leaves the diary as it was, and searches then read the entries themselves.
StoreStatus build(
    const QString &databaseFile, const DatabaseKey &key, const Progress &progress = {});

} // namespace FullTextIndex
