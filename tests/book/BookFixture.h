#pragma once

#include "book/BookCover.h"
#include "settings/SettingsFile.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "support/TempAppFolder.h"

#include <QStringList>

// A diary of a dozen styled entries over three years, one with a picture wider than any page and
// one with an emoticon, and the cover design of a fresh settings file.
class BookFixture
{
public:
    BookFixture();

    struct Entry
    {
        QString date; // "2007年01月06日"
        QString time;
        QString title;
        QString category;
        bool frequent;
        QString dateLine; // as the reader heads the entry: weekday and lunar date
    };
    static const QList<Entry> &entries();
    static QString keyOf(const Entry &entry);
    // The titles of the entries at these indexes of entries().
    static QStringList titles(std::initializer_list<int> indexes);

    static constexpr int pictureEntry = 2;
    static constexpr int emoticonEntry = 5;
    static constexpr int longEntry = 7;
    static constexpr QSize pictureSize { 1600, 400 };

    BookCover cover() const;
    // The dozen entries into any diary.
    static void addEntries(DiaryStore &store);

    TempAppFolder folder;
    SettingsFile settings;
    DiaryStore store;
};

// What a program of poppler-utils prints for these arguments.
QString popplerOutput(const QString &program, const QStringList &arguments);
