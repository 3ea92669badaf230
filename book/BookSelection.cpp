/*
 * Turns a BookScope either into a walk through the store by key, read walkPage summaries per call,
 * or, for a search's list, into the reader's numbered pages. forEach drives whichever applies, and
 * count and isEmpty are both built on it. The scope's order replaces whatever order the reader's
 * list carried.
 */
#include "book/BookSelection.h"

#include "storage/DiaryStore.h"

#include <algorithm>

BookSelection::BookSelection(DiaryStore &store, BookScope scope)
    : m_store(store)
    , m_scope(std::move(scope))
{ }

std::optional<EntryWalk> BookSelection::walk() const
{
    EntryWalk walk;
    walk.order = m_scope.order;
    switch (m_scope.kind) {
    case BookScope::Kind::All:
        return walk;
    case BookScope::Kind::DateRange:
        walk.from = m_scope.from;
        walk.to = m_scope.to;
        return walk;
    case BookScope::Kind::Category:
        walk.filter = EntryWalk::Filter::Category;
        walk.category = m_scope.category;
        return walk;
    case BookScope::Kind::Frequent:
        walk.filter = EntryWalk::Filter::Frequent;
        return walk;
    case BookScope::Kind::CurrentList:
        break;
    }
    // EntryWalk::of may give nothing, and then forEach reads the list page by page through
    // forEachFound instead.
    EntryList current = m_scope.current;
    current.order = m_scope.order;
    return EntryWalk::of(current);
}

StoreResult<bool> BookSelection::forEach(const Visit &visit) const
{
    std::optional<EntryWalk> walk = this->walk();
    if (!walk)
        return forEachFound(visit);
    for (;;) {
        const StoreResult<QList<EntrySummary>> lines = m_store.walkEntries(*walk, walkPage);
        if (!lines)
            return lines.error();
        // all_of stops at the first false from visit, so the rest of the page is left unvisited.
        if (!std::all_of(lines->cbegin(), lines->cend(), visit))
            return false;
        // A page shorter than walkPage ends the walk; 400 entries take three reads of 200, 200 and
        // 0.
        if (lines->size() < walkPage)
            return true;
    }
}

// A search's list, which no index holds in order, page by page as the reader shows it.
StoreResult<bool> BookSelection::forEachFound(const Visit &visit) const
{
    EntryList page = m_scope.current;
    page.order = m_scope.order;
    // Pages are numbered from 1; a page shorter than contentsPageSize is the last.
    for (page.page = 1;; ++page.page) {
        const StoreResult<QList<EntrySummary>> lines = m_store.listEntries(page);
        if (!lines)
            return lines.error();
        if (!std::all_of(lines->cbegin(), lines->cend(), visit))
            return false;
        if (lines->size() < contentsPageSize)
            return true;
    }
}

StoreResult<qint64> BookSelection::count() const
{
    qint64 entries = 0;
    const StoreResult<bool> walked = forEach([&entries](const EntrySummary &) {
        ++entries;
        return true;
    });
    if (!walked)
        return walked.error();
    return entries;
}

StoreResult<bool> BookSelection::isEmpty() const
{
    // The visit refuses the first entry it sees, so the walk answers false if there is any and
    // true only when it reached the end with none.
    const StoreResult<bool> walked = forEach([](const EntrySummary &) { return false; });
    if (!walked)
        return walked.error();
    return *walked;
}
