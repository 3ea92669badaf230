#pragma once

#include "book/BookScope.h"
#include "storage/EntryRecord.h"
#include "storage/EntryWalk.h"
#include "storage/StoreError.h"

#include <functional>
#include <optional>

class DiaryStore;

// The entries of a book in order, read a page of summaries at a time from where the last page
// ended, so that a diary of any length is walked in the same little memory and in time that
// grows only with its length.
class BookSelection
{
public:
    // Answers false to stop the walk.
    using Visit = std::function<bool(const EntrySummary &)>;

    BookSelection(DiaryStore &store, BookScope scope);

    // Whether the walk reached the last entry, or was stopped by visit.
    StoreResult<bool> forEach(const Visit &visit) const;
    StoreResult<qint64> count() const;
    StoreResult<bool> isEmpty() const;

private:
    // Entries read in one transaction of the walk.
    static constexpr int walkPage = 200;

    // The walk through the book's entries in key order; nothing for a search's list.
    std::optional<EntryWalk> walk() const;
    StoreResult<bool> forEachFound(const Visit &visit) const;

    DiaryStore &m_store;
    BookScope m_scope;
};
