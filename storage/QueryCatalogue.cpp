#include "storage/QueryCatalogue.h"

#include <QtGlobal>

namespace QueryCatalogue {

namespace {

#define VELLUMINE_LIST_QUERY(bindsValue, from, where)                                              \
    ListQuery                                                                                      \
    {                                                                                              \
        bindsValue,                                                                                \
            "SELECT rs2, rs7, rs8 FROM book1 " from where " ORDER BY rs8 ASC LIMIT ?2 OFFSET ?3",  \
            "SELECT rs2, rs7, rs8 FROM book1 " from where " ORDER BY rs8 DESC LIMIT ?2 OFFSET ?3"  \
    }

constexpr ListQuery frequent = VELLUMINE_LIST_QUERY(false, "", "WHERE rs10 = '1'");
constexpr ListQuery all = VELLUMINE_LIST_QUERY(false, "", "");
constexpr ListQuery uncategorised = VELLUMINE_LIST_QUERY(false, "", "WHERE rs9 = ''");
constexpr ListQuery category = VELLUMINE_LIST_QUERY(true, "", "WHERE rs9 = ?1");
// Walking the key index newest (or oldest) first stops at the last match of the page and never
// reads a body; diary_match is installed on every connection.
constexpr ListQuery search
    = VELLUMINE_LIST_QUERY(true, "INDEXED BY book1_by_key ", "WHERE diary_match(rs2, rs7, ?1)");
constexpr ListQuery onThisDay
    = VELLUMINE_LIST_QUERY(true, "INDEXED BY book1_by_key ", "WHERE diary_on_day(rs2, ?1)");
// A day's entries are one run of the key index: their keys begin with the day's eight digits.
constexpr ListQuery day = VELLUMINE_LIST_QUERY(
    true, "INDEXED BY book1_by_key ", "WHERE rs8 BETWEEN ?1 || '000000' AND ?1 || '999999'");
// Entry by entry, every body read, as a diary whose index could not be made is searched.
constexpr ListQuery fullTextScan = VELLUMINE_LIST_QUERY(
    true, "INDEXED BY book1_by_key ", "WHERE diary_text_match(rs1, rs2, rs6, rs7, ?1)");

// Among the entries nearest the list's head in its order, `count` of them and any sharing the
// last one's key: a page that a word fills among them is the page the whole list has.
#define VELLUMINE_NEAREST_QUERY(count, where)                                                      \
    ListQuery                                                                                      \
    {                                                                                              \
        true,                                                                                      \
            "SELECT rs2, rs7, rs8 FROM book1 INDEXED BY book1_by_key WHERE rs8 <= IFNULL((SELECT " \
            "rs8 FROM book1 INDEXED BY book1_by_key ORDER BY rs8 ASC LIMIT 1 OFFSET " count        \
            " - 1), char(1114111)) AND " where " ORDER BY rs8 ASC LIMIT ?2 OFFSET ?3",             \
            "SELECT rs2, rs7, rs8 FROM book1 INDEXED BY book1_by_key WHERE rs8 >= IFNULL((SELECT " \
            "rs8 FROM book1 INDEXED BY book1_by_key ORDER BY rs8 DESC LIMIT 1 OFFSET " count       \
            " - 1), '') AND " where " ORDER BY rs8 DESC LIMIT ?2 OFFSET ?3"                        \
    }

// Read one by one, a page of a word that nearly every entry holds is found among them sooner than
// through the index.
constexpr ListQuery fullTextNearest
    = VELLUMINE_NEAREST_QUERY("200", "diary_text_match(rs1, rs2, rs6, rs7, ?1)");
// A word in many titles fills the page among them without reading the index.
constexpr ListQuery searchNearest = VELLUMINE_NEAREST_QUERY("2000", "diary_match(rs2, rs7, ?1)");

#undef VELLUMINE_NEAREST_QUERY

#undef VELLUMINE_LIST_QUERY

// ?1 the category, ?2 and ?3 the first and last key the page may hold, ?4 and ?5 the key and id
// of the entry the last page ended with, ?6 how many. The last page's key is one of the bounds
// (the caller makes it so), so that the page is one range of the index however far into it the
// walk is. Each filter's index holds the key and the id.
#define VELLUMINE_WALK_QUERY(where)                                                                \
    ListQuery                                                                                      \
    {                                                                                              \
        true,                                                                                      \
            "SELECT rs2, rs7, rs8, id FROM book1 WHERE " where "rs8 >= ?2 AND rs8 <= ?3 AND "      \
            "(rs8 > ?4 OR id > ?5) ORDER BY rs8 ASC, id ASC LIMIT ?6",                             \
            "SELECT rs2, rs7, rs8, id FROM book1 WHERE " where "rs8 >= ?2 AND rs8 <= ?3 AND "      \
            "(rs8 < ?4 OR id < ?5) ORDER BY rs8 DESC, id DESC LIMIT ?6"                            \
    }

constexpr ListQuery walkAll = VELLUMINE_WALK_QUERY("");
constexpr ListQuery walkFrequent = VELLUMINE_WALK_QUERY("rs10 = '1' AND ");
constexpr ListQuery walkUncategorised = VELLUMINE_WALK_QUERY("rs9 = '' AND ");
constexpr ListQuery walkCategory = VELLUMINE_WALK_QUERY("rs9 = ?1 AND ");

#undef VELLUMINE_WALK_QUERY

} // namespace

const ListQuery &walkQuery(EntryWalk::Filter filter)
{
    switch (filter) {
    case EntryWalk::Filter::All:
        return walkAll;
    case EntryWalk::Filter::Frequent:
        return walkFrequent;
    case EntryWalk::Filter::Uncategorised:
        return walkUncategorised;
    case EntryWalk::Filter::Category:
        return walkCategory;
    }
    Q_UNREACHABLE();
}

const ListQuery &listQuery(EntryList::Kind kind)
{
    switch (kind) {
    case EntryList::Kind::Frequent:
        return frequent;
    case EntryList::Kind::All:
        return all;
    case EntryList::Kind::Uncategorised:
        return uncategorised;
    case EntryList::Kind::Category:
        return category;
    case EntryList::Kind::Search:
        return search;
    case EntryList::Kind::FullText:
        return fullTextScan;
    case EntryList::Kind::OnThisDay:
        return onThisDay;
    case EntryList::Kind::Day:
        return day;
    }
    Q_UNREACHABLE();
}

const ListQuery &fullTextNearestQuery()
{
    return fullTextNearest;
}

const ListQuery &searchNearestQuery()
{
    return searchNearest;
}

} // namespace QueryCatalogue
