/*
 * Stores the trimmed weather, title, date and time with the untrimmed body in the store's draft
 * slot. Loading puts those five back into the given fields, keeps their category and 常用 mark, and
 * passes a store error back unchanged.
 */
#include "writer/ScratchDraft.h"

#include "storage/DiaryStore.h"
#include "writer/WriterFields.h"

namespace ScratchDraft {

StoreStatus storeDraft(DiaryStore &store, const WriterFields &fields)
{
    return store.writeDraft({ fields.weather.trimmed(), fields.title.trimmed(),
        fields.date.trimmed(), fields.time.trimmed(), fields.body });
}

StoreResult<WriterFields> loadDraft(DiaryStore &store, WriterFields fields)
{
    const StoreResult<DraftRecord> draft = store.readDraft();
    if (!draft)
        return draft.error();
    fields.weather = draft->weather;
    fields.title = draft->title;
    fields.date = draft->date;
    fields.time = draft->time;
    fields.body = draft->body;
    return fields;
}

} // namespace ScratchDraft
