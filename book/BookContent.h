#pragma once

#include "book/BookCover.h"
#include "book/BookProgress.h"
#include "book/BookSelection.h"

#include <QString>

#include <functional>

class DiaryStore;

// What goes into a book, whatever its form: the cover, then the chosen entries in order, each
// read whole from the store only when its turn comes.
struct BookContent
{
    DiaryStore &store;
    const BookSelection &selection;
    const BookCover &cover;
    QString leader; // between date and title on a contents line, as on the contents page
};

// Each entry of the book in order, read whole, until visit fails or the wait is given up (which
// fails as well); what visit gives back is what the walk ends with.
using EntryVisit = std::function<StoreStatus(const EntryRecord &entry, const EntrySummary &line)>;
StoreStatus forEachEntry(
    const BookContent &content, const BookProgress &progress, const EntryVisit &visit);
