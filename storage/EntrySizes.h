#pragma once

#include <QStringView>

struct sqlite3;

namespace Sqlite {
class Connection;
} // namespace Sqlite

// How much was written in each entry, counted as it is written: the year at a glance shows the
// characters of a year's months from this small table, never from the bodies. The store counts
// an entry in the transaction that writes it, as it indexes its words; there are no triggers, so
// that a copy of the program from before the table still saves into the diary (what it writes
// is then missing from the counts, never wrong in the entries). Creating the table counts the
// entries already there, once.
namespace EntrySizes {

inline constexpr const char *createTable = R"sql(
CREATE TABLE entry_sizes (id INTEGER PRIMARY KEY, characters INTEGER NOT NULL);
INSERT INTO entry_sizes (id, characters) SELECT id, diary_characters(rs1) FROM book1;
)sql";

// Counts the entry with this id as its row now stands, or forgets a deleted one.
bool count(Sqlite::Connection &connection, qint64 entryId);
bool remove(Sqlite::Connection &connection, qint64 entryId);

// The characters written in a text: spaces, line ends and pictures are not writing.
qsizetype characters(QStringView text);

// Makes diary_characters(body) known to the connection; every connection that writes entries
// needs it.
bool install(sqlite3 *db);

} // namespace EntrySizes
