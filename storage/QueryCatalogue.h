#pragma once

#include "storage/EntryList.h"
#include "storage/EntryWalk.h"

// Every statement the diary runs, with bound parameters: no user text is ever spliced into SQL.
namespace QueryCatalogue {

// Of entries sharing a key, the one stored first is the one shown, changed and deleted. Its id is
// found in the key index first: ordered as a whole row, a body would be copied once more into
// the engine's sorter, 2 MB for an entry with a picture. The body itself, text as every body
// is, is left to be read straight into its array (Sqlite::Connection::readValue) through the
// row's rowid, which a diary whose book1 another program made need not share with its id;
// column 11 says whether it was left out.
inline constexpr const char *selectEntry
    = "SELECT rowid, CASE WHEN typeof(rs1) IN ('text', 'blob') THEN NULL ELSE rs1 END, rs2, rs3, "
      "rs4, rs5, rs6, rs7, rs8, rs9, rs10, typeof(rs1) IN ('text', 'blob') FROM book1 "
      "WHERE id = (SELECT id FROM book1 WHERE rs8 = ?1 ORDER BY id LIMIT 1)";
inline constexpr const char *insertEntry
    = "INSERT INTO book1 (rs1, rs2, rs3, rs6, rs7, rs8, rs9, rs10) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
inline constexpr const char *updateEntry
    = "UPDATE book1 SET rs1 = ?1, rs2 = ?2, rs3 = ?3, rs6 = ?4, rs7 = ?5, rs8 = ?6, rs9 = ?7, "
      "rs10 = ?8 WHERE id = (SELECT id FROM book1 WHERE rs8 = ?9 ORDER BY id LIMIT 1)";
inline constexpr const char *deleteEntry
    = "DELETE FROM book1 WHERE id = (SELECT id FROM book1 WHERE rs8 = ?1 ORDER BY id LIMIT 1)";

// The keys of the entries between two keys, from the key index alone.
inline constexpr const char *keysBetween
    = "SELECT rs8 FROM book1 INDEXED BY book1_by_key WHERE rs8 BETWEEN ?1 AND ?2";

inline constexpr const char *selectDraft = "SELECT * FROM book2 WHERE id = 1";
inline constexpr const char *updateDraft
    = "UPDATE book2 SET rs1 = ?1, rs2 = ?2, rs4 = ?3, rs5 = ?4, rs7 = ?5 WHERE id = 1";

// The recovery table is made by the first write, so that diaries from before it need no upgrade.
inline constexpr const char *createRecovery
    = "CREATE TABLE IF NOT EXISTS recovery (id INTEGER PRIMARY KEY, interrupted INTEGER, "
      "mode INTEGER, entry_key TEXT, weather TEXT, title TEXT, category TEXT, frequent INTEGER, "
      "date TEXT, time TEXT, body BLOB)";
inline constexpr const char *hasRecovery
    = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'recovery'";
inline constexpr const char *selectRecovery
    = "SELECT interrupted, mode, entry_key, weather, title, category, frequent, date, time, body "
      "FROM recovery WHERE id = 1";
inline constexpr const char *replaceRecovery
    = "INSERT OR REPLACE INTO recovery (id, interrupted, mode, entry_key, weather, title, "
      "category, frequent, date, time, body) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
inline constexpr const char *deleteRecovery = "DELETE FROM recovery";

inline constexpr const char *selectAccount = "SELECT * FROM book3 WHERE id = 1";
inline constexpr const char *updatePassword = "UPDATE book3 SET rs1 = ?1 WHERE id = 1";
inline constexpr const char *updateRememberPassword = "UPDATE book3 SET rs2 = ?1 WHERE id = 1";
inline constexpr const char *updateSortOrder = "UPDATE book3 SET rs3 = ?1 WHERE id = 1";

inline constexpr const char *selectCategories = "SELECT * FROM book4 WHERE id = 1";
inline constexpr const char *updateCategories
    = "UPDATE book4 SET rs1 = ?1, rs2 = ?2, rs3 = ?3, rs4 = ?4, rs5 = ?5, rs6 = ?6, rs7 = ?7, "
      "rs8 = ?8, rs9 = ?9, rs10 = ?10, rs11 = ?11, rs12 = ?12, rs13 = ?13, rs14 = ?14, "
      "rs15 = ?15, rs16 = ?16, rs17 = ?17, rs18 = ?18, rs19 = ?19, rs20 = ?20 WHERE id = 1";

inline constexpr const char *renameCategory = "UPDATE book1 SET rs9 = ?1 WHERE rs9 = ?2";
inline constexpr const char *mergeCategories
    = "UPDATE book1 SET rs9 = ?1 WHERE rs9 = ?2 OR rs9 = ?3";
inline constexpr const char *clearCategory = "UPDATE book1 SET rs9 = '' WHERE rs9 = ?1";

// The statement of one contents page of a list, in either order: ?1 is the category name, the
// search word, the index query or the days where the list has one, ?2 the number of lines on a
// page, ?3 the number of entries on the pages before it.
struct ListQuery
{
    bool bindsValue;
    const char *ascending;
    const char *descending;

    const char *statement(SortOrder order) const
    {
        return order == SortOrder::Ascending ? ascending : descending;
    }
};

// Each kind's list read entry by entry from the key index or the category index. The searches
// look for their words in the full-text indexes first, where the diary has them; the full-text
// list's statement is the one of a diary without them.
const ListQuery &listQuery(EntryList::Kind kind);
// A page of a walk, from the entry after the last one read, in the order of the key and the id.
const ListQuery &walkQuery(EntryWalk::Filter filter);
// The full-text list among the 200 entries nearest the list's head: exact for a page they fill.
const ListQuery &fullTextNearestQuery();
// The search list among the 2000 entries nearest the list's head: exact for a page they fill.
const ListQuery &searchNearestQuery();

// Which of the indexes the diary has, one row naming each.
inline constexpr const char *searchTables
    = "SELECT name FROM sqlite_master WHERE type = 'table' "
      "AND name IN ('entry_words', 'entry_titles', 'entry_sizes')";
// The lines of the entries whose date text or title the titles' index finds ?1 in, at most ?2 of
// them, each with its id.
inline constexpr const char *titleCandidates
    = "SELECT rs2, rs7, rs8, docid FROM entry_titles WHERE entry_titles MATCH ?1 LIMIT ?2";
// The entries the full-text index finds ?1 in.
inline constexpr const char *fullTextIds
    = "SELECT docid FROM entry_words WHERE entry_words MATCH ?1";
// The line of one entry, by its id, from the titles' index.
inline constexpr const char *titleLine = "SELECT rs2, rs7, rs8 FROM entry_titles WHERE docid = ?1";
// Every entry's line and id in the list's order, for picking out the entries of a set.
inline constexpr const char *linesAscending
    = "SELECT rs2, rs7, rs8, id FROM book1 INDEXED BY book1_by_key ORDER BY rs8 ASC";
inline constexpr const char *linesDescending
    = "SELECT rs2, rs7, rs8, id FROM book1 INDEXED BY book1_by_key ORDER BY rs8 DESC";

// How many entries each day from ?1 up to ?2 has (both yyyymmdd, ?2 the day after the last),
// counted in the key index: the day is the first eight digits of the key.
inline constexpr const char *entriesPerDay
    = "SELECT substr(rs8, 1, 8), count(*) FROM book1 INDEXED BY book1_by_key "
      "WHERE rs8 >= ?1 AND rs8 < ?2 GROUP BY substr(rs8, 1, 8)";

// The characters written in each month from ?1 up to ?2 (as for entriesPerDay), read from the
// key index and the entries' sizes.
inline constexpr const char *charactersPerMonth
    = "SELECT substr(rs8, 5, 2), total(characters) FROM book1 INDEXED BY book1_by_key "
      "JOIN entry_sizes USING (id) WHERE rs8 >= ?1 AND rs8 < ?2 GROUP BY substr(rs8, 5, 2)";

// The row the statements above find by key.
inline constexpr const char *selectEntryId
    = "SELECT id FROM book1 WHERE rs8 = ?1 ORDER BY id LIMIT 1";

} // namespace QueryCatalogue
