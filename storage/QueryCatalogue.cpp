#include "storage/QueryCatalogue.h"

#include <algorithm>
#include <iterator>

namespace QueryCatalogue {

namespace {

#define VELLUMINE_LIST_QUERY(kind, bindsValue, from, where)                                        \
    ListQuery                                                                                      \
    {                                                                                              \
        EntryList::Kind::kind, bindsValue,                                                         \
            "SELECT rs2, rs7, rs8 FROM book1 " from where " ORDER BY rs8 ASC LIMIT ?2 OFFSET ?3",  \
            "SELECT rs2, rs7, rs8 FROM book1 " from where " ORDER BY rs8 DESC LIMIT ?2 OFFSET ?3"  \
    }

constexpr ListQuery listQueries[] = {
    VELLUMINE_LIST_QUERY(Frequent, false, "", "WHERE rs10 = '1'"),
    VELLUMINE_LIST_QUERY(All, false, "", ""),
    VELLUMINE_LIST_QUERY(Uncategorised, false, "", "WHERE rs9 = ''"),
    VELLUMINE_LIST_QUERY(Category, true, "", "WHERE rs9 = ?1"),
    // Walking the key index newest (or oldest) first stops at the last match of the page and
    // never reads a body; diary_match is installed on every connection.
    VELLUMINE_LIST_QUERY(
        Search, true, "INDEXED BY book1_by_key ", "WHERE diary_match(rs2, rs7, ?1)"),
    VELLUMINE_LIST_QUERY(
        OnThisDay, true, "INDEXED BY book1_by_key ", "WHERE diary_on_day(rs2, ?1)"),
};

// Among the entries nearest the list's head in its order, `count` of them and any sharing the
// last one's key: a page that a word fills among them is the page the whole list has.
#define VELLUMINE_NEAREST_QUERY(kind, count, where)                                                \
    ListQuery                                                                                      \
    {                                                                                              \
        EntryList::Kind::kind, true,                                                               \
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
    = VELLUMINE_NEAREST_QUERY(FullText, "200", "diary_text_match(rs1, rs2, rs6, rs7, ?1)");
// A word in many titles fills the page among them without reading the index.
constexpr ListQuery searchNearest
    = VELLUMINE_NEAREST_QUERY(Search, "2000", "diary_match(rs2, rs7, ?1)");

#undef VELLUMINE_NEAREST_QUERY

// A diary whose index could not be made is searched entry by entry, every body read.
constexpr ListQuery fullTextScan = VELLUMINE_LIST_QUERY(
    FullText, true, "INDEXED BY book1_by_key ", "WHERE diary_text_match(rs1, rs2, rs6, rs7, ?1)");

#undef VELLUMINE_LIST_QUERY

} // namespace

const ListQuery &listQuery(EntryList::Kind kind)
{
    return *std::find_if(std::begin(listQueries), std::end(listQueries),
        [kind](const ListQuery &query) { return query.kind == kind; });
}

const ListQuery &fullTextScanQuery()
{
    return fullTextScan;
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
