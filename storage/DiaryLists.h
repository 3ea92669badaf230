#pragma once

#include "storage/EntryList.h"
#include "storage/FullTextIndex.h"
#include "storage/StoreError.h"

#include <QList>

class DiaryStore;

// The contents lists of the diary, each read in a transaction of the store's: the filters and a
// category through the key and category indexes, the search of the titles and the search of
// everything written through the full-text indexes where the diary has them, the days of
// 那年今日 from the key index. None reads a body but to look for a word in it.
namespace DiaryLists {

// One contents page of the list.
StoreResult<QList<EntrySummary>> read(DiaryStore &store, const EntryList &list);
// Which of the full-text indexes the diary has.
StoreResult<FullTextIndex::Tables> searchIndexes(DiaryStore &store);

} // namespace DiaryLists
