#pragma once

#include "storage/StoreError.h"

#include <QString>

#include <functional>
#include <optional>

class DatabaseKey;

namespace Sqlite {
class Connection;
} // namespace Sqlite

// The full-text indexes inside the diary, index tables of the engine.
// entry_words covers book1's date, weather, title and body and holds no text of its own: it reads
// the entries' rows, so an entry's words leave it before its row changes and come back after, in
// the same transaction.
// entry_titles covers the date texts and titles alone and keeps a copy of them with each key, so
// that a search of the titles reads neither a body nor the index of the bodies. Triggers keep it
// in step with book1 on every insert, change and delete, whichever program makes them: a copy it
// had missed would list entries that are gone.
namespace FullTextIndex {

inline constexpr const char *createTable
    = "CREATE VIRTUAL TABLE entry_words USING fts4(content=\"book1\", rs1, rs2, rs6, rs7, "
      "tokenize=vellumine)";
inline constexpr const char *createTitlesTable = R"sql(
CREATE VIRTUAL TABLE entry_titles USING fts4(rs2, rs7, rs8, notindexed=rs8, tokenize=vellumine);
CREATE TRIGGER entry_titles_insert AFTER INSERT ON book1 BEGIN
    INSERT INTO entry_titles (docid, rs2, rs7, rs8) VALUES (new.id, new.rs2, new.rs7, new.rs8);
END;
CREATE TRIGGER entry_titles_update AFTER UPDATE OF id, rs2, rs7, rs8 ON book1 BEGIN
    DELETE FROM entry_titles WHERE docid = old.id;
    INSERT INTO entry_titles (docid, rs2, rs7, rs8) VALUES (new.id, new.rs2, new.rs7, new.rs8);
END;
CREATE TRIGGER entry_titles_delete AFTER DELETE ON book1 BEGIN
    DELETE FROM entry_titles WHERE docid = old.id;
END;
)sql";

// Which of the indexes the diary has; a diary from before them has none, one from before the
// titles' index only the first. The entries' sizes (EntrySizes) are made with them, since making
// them too reads every body once.
struct Tables
{
    bool words = false;
    bool titles = false;
    bool sizes = false;

    bool complete() const { return words && titles && sizes; }
};

// The tables a row of QueryCatalogue::searchTables names.
void note(Tables &tables, const QString &name);
// Neither when the diary cannot be read.
Tables tables(Sqlite::Connection &connection);
// Of entry_words.
bool remove(Sqlite::Connection &connection, qint64 entryId);
bool add(Sqlite::Connection &connection, qint64 entryId);
// Merges each index into one part without the words of entries since changed or deleted, in a
// transaction of its own; nothing to do for a diary without them. Why it could not, as build
// says it: the diary in use included.
std::optional<StoreError> optimize(const QString &databaseFile, const DatabaseKey &key);

using Progress = std::function<void(qint64 done, qint64 total)>;

// Makes the indexes the diary lacks, all in one transaction: a failure or a power cut leaves the
// diary as it was, and searches then read the entries themselves.
StoreStatus build(
    const QString &databaseFile, const DatabaseKey &key, const Progress &progress = {});

} // namespace FullTextIndex
