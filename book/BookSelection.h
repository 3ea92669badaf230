#pragma once

#include "book/BookScope.h"
#include "storage/EntryRecord.h"
#include "storage/StoreError.h"

#include <functional>

class DiaryStore;

// The entries of a book in order, read a contents page of summaries at a time, so that a diary
// of any length is walked in the same little memory.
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
    enum class Place { Before, Inside, After };

    EntryList list() const;
    // Where an entry lies against the date range, in the walk's order.
    Place place(const QString &key) const;

    DiaryStore &m_store;
    BookScope m_scope;
};
