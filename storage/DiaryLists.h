#pragma once

#include "storage/EntryList.h"
#include "storage/EntryWalk.h"
#include "storage/FullTextIndex.h"
#include "storage/StoreError.h"

#include <QDate>
#include <QList>
#include <QMap>

#include <array>
#include <optional>

class DiaryStore;

// The contents lists of the diary, each read in a transaction of the store's: the filters and a
// category through the key and category indexes, the search of the titles and the search of
// everything written through the full-text indexes where the diary has them, the days of
// 那年今日 and of one day from the key index, as are the counts of entries a calendar shows. None
// reads a body but to look for a word in it.
namespace DiaryLists {

// One contents page of the list.
StoreResult<QList<EntrySummary>> read(DiaryStore &store, const EntryList &list);
// The next page of the walk, of at most count entries; the walk then stands after its last.
StoreResult<QList<EntrySummary>> walk(DiaryStore &store, EntryWalk &walk, int count);
// The number of entries on each day from first to last that has any, from the key index alone.
StoreResult<QMap<QDate, int>> entriesPerDay(DiaryStore &store, QDate first, QDate last);
// The characters written in each month of the year, January first; nothing when the diary has
// no sizes of its entries yet.
StoreResult<std::optional<std::array<qint64, 12>>> charactersPerMonth(DiaryStore &store, int year);
// Which of the full-text indexes the diary has.
StoreResult<FullTextIndex::Tables> searchIndexes(DiaryStore &store);

} // namespace DiaryLists
