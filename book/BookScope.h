#pragma once

#include "storage/EntryList.h"

#include <QDate>
#include <QString>

// Which entries a book holds, and in which order: the whole diary, the days between two dates,
// one category, the 常用 entries, or the list the reader shows.
struct BookScope
{
    enum class Kind { All, DateRange, Category, Frequent, CurrentList };

    Kind kind = Kind::All;
    QDate from; // DateRange: the first and the last day, both included
    QDate to;
    QString category;
    EntryList current; // CurrentList
    SortOrder order = SortOrder::Descending;
};
