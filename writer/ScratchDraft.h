#pragma once

#include "storage/StoreError.h"

class DiaryStore;
struct DraftRecord;
struct WriterFields;

// The one scratch slot of the diary: the writer parks its weather, title, date, time and body
// there and fetches them back, across runs. The category, the 常用 mark and the mode stay out.
namespace ScratchDraft {

StoreStatus storeDraft(DiaryStore &store, const WriterFields &fields);

// The fields with the draft's parts put in; a draft never stored gives empty ones.
StoreResult<WriterFields> loadDraft(DiaryStore &store, WriterFields fields);

} // namespace ScratchDraft
