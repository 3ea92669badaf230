#include "storage/QueryCatalogue.h"

namespace QueryCatalogue {

const char *listEntries(EntryList::Kind kind, SortOrder order)
{
    const bool ascending = order == SortOrder::Ascending;
    switch (kind) {
    case EntryList::Kind::Frequent:
        return ascending
            ? "SELECT rs2, rs7, rs8 FROM book1 WHERE rs10 = '1' ORDER BY rs8 ASC LIMIT 25 OFFSET ?2"
            : "SELECT rs2, rs7, rs8 FROM book1 WHERE rs10 = '1' ORDER BY rs8 DESC LIMIT 25 OFFSET "
              "?2";
    case EntryList::Kind::All:
        return ascending ? "SELECT rs2, rs7, rs8 FROM book1 ORDER BY rs8 ASC LIMIT 25 OFFSET ?2"
                         : "SELECT rs2, rs7, rs8 FROM book1 ORDER BY rs8 DESC LIMIT 25 OFFSET ?2";
    case EntryList::Kind::Uncategorised:
        return ascending
            ? "SELECT rs2, rs7, rs8 FROM book1 WHERE rs9 = '' ORDER BY rs8 ASC LIMIT 25 OFFSET ?2"
            : "SELECT rs2, rs7, rs8 FROM book1 WHERE rs9 = '' ORDER BY rs8 DESC LIMIT 25 OFFSET ?2";
    case EntryList::Kind::Category:
        return ascending
            ? "SELECT rs2, rs7, rs8 FROM book1 WHERE rs9 = ?1 ORDER BY rs8 ASC LIMIT 25 OFFSET ?2"
            : "SELECT rs2, rs7, rs8 FROM book1 WHERE rs9 = ?1 ORDER BY rs8 DESC LIMIT 25 OFFSET ?2";
    case EntryList::Kind::Search:
        // Walking the key index newest (or oldest) first stops at the 25th match and never
        // reads a body; diary_match is installed on every connection.
        return ascending ? "SELECT rs2, rs7, rs8 FROM book1 INDEXED BY book1_by_key "
                           "WHERE diary_match(rs2, rs7, ?1) ORDER BY rs8 ASC LIMIT 25 OFFSET ?2"
                         : "SELECT rs2, rs7, rs8 FROM book1 INDEXED BY book1_by_key "
                           "WHERE diary_match(rs2, rs7, ?1) ORDER BY rs8 DESC LIMIT 25 OFFSET ?2";
    }
    return nullptr;
}

} // namespace QueryCatalogue
