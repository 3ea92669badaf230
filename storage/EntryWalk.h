#pragma once

#include "storage/EntryList.h"

#include <QDate>
#include <QString>

#include <optional>

// A walk through the entries in key order that reads each page from where the last one ended,
// rather than counting past the pages before it, so that walking a diary of any length costs
// what reading it once does. A book walks its entries this way, once for each of its stages.
struct EntryWalk
{
    enum class Filter { All, Frequent, Uncategorised, Category };
    struct Position
    {
        QString key;
        qint64 id = 0;
    };

    Filter filter = Filter::All;
    QString category;
    // The first and the last day, both included; an invalid date leaves that end open.
    QDate from;
    QDate to;
    SortOrder order = SortOrder::Descending;
    // Where the last page read ended; nothing before the first page.
    std::optional<Position> after;

    // The walk through what a list of the key order shows (every kind but the searches and
    // 那年今日); nothing for the other kinds.
    static std::optional<EntryWalk> of(const EntryList &list);
};
