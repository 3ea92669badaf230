/*
 * Walks the book's selection in order, reads each listed entry whole from the store and hands it
 * to visit. The first cancel, read failure, entry gone since it was listed, or failing visit stops
 * the walk and becomes its result.
 */
#include "book/BookContent.h"

#include "storage/DiaryStore.h"

using namespace Qt::Literals::StringLiterals;

StoreStatus forEachEntry(
    const BookContent &content, const BookProgress &progress, const EntryVisit &visit)
{
    std::optional<StoreError> error;
    const StoreResult<bool> walked = content.selection.forEach([&](const EntrySummary &line) {
        if (progress.isCancelled()) {
            error = StoreError { StoreError::Kind::Failed, QString(), u"导出已取消。"_s };
            return false;
        }
        const StoreResult<std::optional<EntryRecord>> entry = content.store.findEntry(line.key);
        if (!entry)
            error = entry.error();
        else if (!*entry)
            error = StoreError { StoreError::Kind::Failed, QString(),
                u"导出时日记被改动了，请重试。"_s };
        else if (const StoreStatus visited = visit(**entry, line); !visited)
            error = visited.error();
        return !error;
    });
    if (!walked)
        return walked.error();
    // The walk only answers false when a visit stopped it, so the reason kept by the callback is
    // what the book ends with.
    if (error)
        return *error;
    return Done {};
}
