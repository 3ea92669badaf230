#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace Sqlite {
struct Failure;
} // namespace Sqlite

// Why the diary file could not be used, worded for the user and naming the file.
struct StoreError
{
    enum class Kind {
        MissingFolder, // the user folder beside the program is gone
        Empty, // the file exists with no bytes in it
        Damaged, // damaged, or encrypted with another key
        PlainDatabase, // an unencrypted database, not this program's diary
        NotADiary, // opens, but lacks the diary's tables
        MissingRow, // one of the single-row tables lost its row
        Locked, // another program holds the file
        Unreadable, // no permission to read it
        ReadOnly, // it can be read but not written
        Query, // a search the engine refused for its word; nothing is wrong with the file
        Failed, // anything else the engine reports
    };

    Kind kind = Kind::Failed;
    QString file;
    QString cause;

    // What the user is told: the file and what is wrong with it, or for a refused search only
    // that, since the file is not at fault.
    QString text() const;

    // What the engine's failure on file means, in words for the user: never the engine's own
    // text, which is English and speaks of the engine.
    static StoreError fromEngine(const QString &file, const Sqlite::Failure &failure);
    // Why a file another program holds cannot be used now.
    static QString lockedCause();
    // Why bytes could not be written to file, found out from where it lies: the file classes
    // only word it in English.
    static QString writeCause(const QString &file, qint64 bytes);
};

// A value or the reason there is none.
template <typename T> class StoreResult
{
public:
    StoreResult(T value)
        : m_value(std::move(value))
    { }
    StoreResult(StoreError error)
        : m_error(std::move(error))
    { }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const StoreError &error() const { return m_error; }

private:
    std::optional<T> m_value;
    StoreError m_error;
};

struct Done
{
};
using StoreStatus = StoreResult<Done>;
