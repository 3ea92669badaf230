#pragma once

#include <QString>

#include <optional>

class Clock;
class DiaryStore;
struct WriterFields;

// The date, time and key a typed date and time are stored with.
struct EntryDateTime
{
    QString date; // trimmed as typed, "2007年03月05日"
    QString time; // trimmed as typed, "08:00:00"
    QString key; // the 14 digits, "20070305080000"

    bool operator==(const EntryDateTime &) const = default;
};

// The typed date and time when, without their 年, 月, 日 and colons, they leave 8 and 6 digits;
// nothing otherwise. A date or time that does not exist passes and keeps its digits as its key,
// which no real date's key can equal.
std::optional<EntryDateTime> validateDateTime(const QString &date, const QString &time);

// How a save ended: stored, refused with the message the user is to see, or not attempted
// because the save button's caption names no mode.
struct SaveResult
{
    enum class Kind { Saved, Refused, Ignored };

    Kind kind;
    QString message;
};

// Turns what the writer holds into one row of the diary, in the mode its save button names. A
// refused save writes nothing, so the writer keeps everything the user wrote.
class EntrySaver
{
public:
    EntrySaver(DiaryStore &store, const Clock &clock);

    // entryKey names the entry a save of changes replaces.
    SaveResult saveEntry(const QString &caption, const QString &entryKey, const QString &plainText,
        const WriterFields &fields);

    static QString emptyBodyMessage();
    static QString badDateTimeMessage();
    static QString missingEntryMessage();

private:
    SaveResult insertNow(const WriterFields &fields);
    // Replaces the entry with replacedKey, or adds one when it is nothing.
    SaveResult storeTyped(const std::optional<QString> &replacedKey, const WriterFields &fields);

    DiaryStore &m_store;
    const Clock &m_clock;
};
