/*
 * Turns a contents list into a walk through key order. The filters, one category and a single day
 * each get one; the searches and on-this-day lists get none.
 */
#include "storage/EntryWalk.h"

using namespace Qt::Literals::StringLiterals;

std::optional<EntryWalk> EntryWalk::of(const EntryList &list)
{
    EntryWalk walk;
    walk.order = list.order;
    switch (list.kind) {
    case EntryList::Kind::All:
        return walk;
    case EntryList::Kind::Frequent:
        walk.filter = Filter::Frequent;
        return walk;
    case EntryList::Kind::Uncategorised:
        walk.filter = Filter::Uncategorised;
        return walk;
    case EntryList::Kind::Category:
        walk.filter = Filter::Category;
        walk.category = list.value;
        return walk;
    case EntryList::Kind::Day:
        // Both ends are the same day, so "20070305" walks only 5 March 2007; text that does not
        // parse gives no walk.
        walk.from = walk.to = QDate::fromString(list.value, u"yyyyMMdd"_s);
        if (!walk.from.isValid())
            return std::nullopt;
        return walk;
    case EntryList::Kind::Search:
    case EntryList::Kind::FullText:
    case EntryList::Kind::OnThisDay:
        break;
    }
    return std::nullopt;
}
