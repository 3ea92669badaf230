#pragma once

#include "storage/EntryList.h"

#include <QByteArray>
#include <QList>

#include <vector>

// A contents line with what the key index orders lines by: the key, then for entries sharing it
// the date text, the title and the order they were stored in. Text as the engine stores it, in
// UTF-8, whose bytes order it as the engine does.
struct OrderedLine
{
    QByteArray date;
    QByteArray title;
    QByteArray key;
    qint64 id = 0;
};

// The list's contents page of the lines, in its order, as the key index would give it.
QList<EntrySummary> listPage(std::vector<OrderedLine> lines, const EntryList &list);
