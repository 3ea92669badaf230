#pragma once

#include "storage/EntryRecord.h"

#include <QString>

#include <algorithm>

// One contents page holds this many lines.
inline constexpr int contentsPageSize = 25;

// Which entries a contents page lists: the filters, one category, a search over the date text
// and the title, or a search of everything written.
struct EntryList
{
    enum class Kind { Frequent, All, Uncategorised, Category, Search, FullText, OnThisDay, Day };

    // The most characters a search word has: a sentence or two, far more than anyone looks for
    // and than the search box shows, yet few enough that a search costs milliseconds however
    // long the text pasted into the box (each character of the word is a lookup in the index).
    static constexpr qsizetype longestWord = 100;

    // The word a search looks for when typed is written: one line of text, so the control
    // characters but the tab (NUL, line breaks and the rest) are left out, as are blanks around
    // it; no longer than longestWord, as the search box holds no more. Empty when nothing is left.
    static QString searchWord(const QString &typed);

    Kind kind = Kind::Frequent;
    // The category name, the search word, the days an on-this-day list shows
    // (SearchMatch::dayList), or the day of a day's list as its keys begin (yyyymmdd).
    QString value;
    SortOrder order = SortOrder::Descending;
    int page = 1; // contents page, counted from 1; each holds contentsPageSize entries

    // How many of the list's entries the pages before this one hold.
    qint64 entriesBefore() const { return qint64(std::max(page, 1) - 1) * contentsPageSize; }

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
    static EntryList fullText(const QString &word, SortOrder order)
    {
        return { Kind::FullText, word, order };
    }
    static EntryList onThisDay(const QString &dayList, SortOrder order)
    {
        return { Kind::OnThisDay, dayList, order };
    }
    static EntryList day(const QString &yyyymmdd, SortOrder order)
    {
        return { Kind::Day, yyyymmdd, order };
    }
};
