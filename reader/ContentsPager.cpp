/*
 * Keeps the list being shown and its page, and asks the store for pages of it. A turn is kept only
 * when the store returns entries for the new page.
 */
#include "reader/ContentsPager.h"

#include "storage/DiaryStore.h"

ContentsPager::ContentsPager(DiaryStore &store)
    : m_store(store)
{ }

StoreResult<QList<EntrySummary>> ContentsPager::open(const EntryList &list)
{
    m_list = list;
    // Opening always starts on page 1, whatever page the list carried.
    m_list.page = 1;
    return m_store.listEntries(m_list);
}

std::optional<QList<EntrySummary>> ContentsPager::turn(int step)
{
    EntryList next = m_list;
    next.page += step;
    if (next.page < 1)
        return std::nullopt;
    const StoreResult<QList<EntrySummary>> entries = m_store.listEntries(next);
    if (!entries || entries->isEmpty())
        return std::nullopt;
    m_list = next;
    return *entries;
}
