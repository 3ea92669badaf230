#include "book/BookSelection.h"

#include "storage/DiaryStore.h"

using namespace Qt::Literals::StringLiterals;

BookSelection::BookSelection(DiaryStore &store, BookScope scope)
    : m_store(store)
    , m_scope(std::move(scope))
{ }

EntryList BookSelection::list() const
{
    const SortOrder order = m_scope.order;
    switch (m_scope.kind) {
    case BookScope::Kind::Category:
        return EntryList::category(m_scope.category, order);
    case BookScope::Kind::Frequent:
        return EntryList::frequent(order);
    case BookScope::Kind::CurrentList: {
        EntryList current = m_scope.current;
        current.order = order;
        current.page = 1;
        return current;
    }
    case BookScope::Kind::All:
    case BookScope::Kind::DateRange:
        break;
    }
    // A date range walks the whole diary by key, which lists never read beyond the covering index.
    return EntryList::all(order);
}

BookSelection::Place BookSelection::place(const QString &key) const
{
    if (m_scope.kind != BookScope::Kind::DateRange)
        return Place::Inside;
    // The key begins with the day as yyyyMMdd, which orders like the date.
    const QString day = key.left(8);
    const bool early = day < m_scope.from.toString(u"yyyyMMdd"_s);
    const bool late = day > m_scope.to.toString(u"yyyyMMdd"_s);
    if (!early && !late)
        return Place::Inside;
    const bool ascending = m_scope.order == SortOrder::Ascending;
    return early == ascending ? Place::Before : Place::After;
}

StoreResult<bool> BookSelection::forEach(const Visit &visit) const
{
    EntryList page = list();
    for (;; ++page.page) {
        const StoreResult<QList<EntrySummary>> lines = m_store.listEntries(page);
        if (!lines)
            return lines.error();
        for (const EntrySummary &line : *lines) {
            const Place where = place(line.key);
            if (where == Place::After)
                return true;
            if (where == Place::Inside && !visit(line))
                return false;
        }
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
    const StoreResult<bool> walked = forEach([](const EntrySummary &) { return false; });
    if (!walked)
        return walked.error();
    return *walked;
}
