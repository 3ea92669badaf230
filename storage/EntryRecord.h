#pragma once

#include <QByteArray>
#include <QString>

// One row of book1. The table's columns keep their positions (id, rs1 … rs10); rs4 and rs5 are
// unused and left empty.
struct EntryRecord
{
    QByteArray body; // rs1: the entry as one RTF document
    QString date; // rs2: "2007年03月05日"
    QString time; // rs3: "09:05:03"
    QString weather; // rs6
    QString title; // rs7
    QString key; // rs8: the EntryKey, yyyymmddhhmmss
    QString category; // rs9: empty for uncategorised, never null
    QString frequent; // rs10: "1" when marked 常用, "0" otherwise

    bool operator==(const EntryRecord &) const = default;
};

// The columns of one contents line; reading them never touches the bodies.
struct EntrySummary
{
    QString date;
    QString title;
    QString key;

    bool operator==(const EntrySummary &) const = default;
};

// book2: the scratch draft.
struct DraftRecord
{
    QString weather; // rs1
    QString title; // rs2
    QString date; // rs4, as typed
    QString time; // rs5, as typed
    QByteArray body; // rs7

    bool operator==(const DraftRecord &) const = default;
};

// The writer's unsaved state, kept so that a crash, a kill or leaving the writer loses nothing: a
// table of its own with one row, apart from the user's scratch draft.
struct RecoveryRecord
{
    // Written while the writer was still open, rather than as it was left: the program did not
    // get to end normally.
    bool interrupted = false;
    int mode = 0; // the writer's mode, as the writer numbers it
    QString entryKey; // the entry a save of changes goes to
    QString weather;
    QString title;
    QString category;
    bool frequent = false;
    QString date;
    QString time;
    QByteArray body;

    bool operator==(const RecoveryRecord &) const = default;
};

enum class SortOrder { Ascending = 1, Descending = 2 };

// book3: login and reader settings.
struct AccountRecord
{
    QString password; // rs1
    bool rememberPassword; // rs2 == "1"
    SortOrder sortOrder; // rs3
};
