#pragma once

#include "storage/EntryList.h"
#include "storage/StoreError.h"

#include <QList>

#include <optional>

class DiaryStore;

// Which list the reader shows and which of its contents pages, 25 entries each, so that a list
// of any length can be read to its last entry.
class ContentsPager
{
public:
    explicit ContentsPager(DiaryStore &store);

    // The list's first page.
    StoreResult<QList<EntrySummary>> open(const EntryList &list);
    // The page step pages on (+1) or back (-1), when it holds entries; only then does the pager
    // move there. A failing database reads as no page.
    std::optional<QList<EntrySummary>> turn(int step);

    int page() const { return m_list.page; }
    // The list the pages belong to, at its first page.
    EntryList list() const
    {
        EntryList first = m_list;
        first.page = 1;
        return first;
    }
    // The number a reader counts an entry by, from 1 at the head of the list.
    int entryNumber(int line) const { return (m_list.page - 1) * contentsPageSize + line + 1; }

private:
    DiaryStore &m_store;
    EntryList m_list;
};
