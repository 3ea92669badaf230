#pragma once

#include "storage/EntryRecord.h"

#include <QString>

// Which entries a contents page lists: the three filters, one category, or a search over the
// date text and the title.
struct EntryList
{
    enum class Kind { Frequent, All, Uncategorised, Category, Search };

    Kind kind = Kind::Frequent;
    QString value; // the category name or the search word
    SortOrder order = SortOrder::Descending;
    int page = 1; // contents page, counted from 1; each holds contentsPageSize entries

    static EntryList frequent(SortOrder order) { return { Kind::Frequent, {}, order }; }
    static EntryList all(SortOrder order) { return { Kind::All, {}, order }; }
    static EntryList uncategorised(SortOrder order) { return { Kind::Uncategorised, {}, order }; }
    static EntryList category(const QString &name, SortOrder order)
    {
        return { Kind::Category, name, order };
    }
    static EntryList search(const QString &word, SortOrder order)
    {
        return { Kind::Search, word, order };
    }
};

// One contents page holds this many lines.
inline constexpr int contentsPageSize = 25;
