#pragma once

#include "storage/DatabaseKey.h"
#include "storage/StoreError.h"

#include <QString>

#include <functional>
#include <optional>

namespace Sqlite {
class Connection;
} // namespace Sqlite

// Work on the diary file as a whole: copying it to a backup, putting a backup in its place,
// rewriting it compactly and telling its size. Each call runs to its end and may take long on a
// large diary, so callers run it off the interface thread. The diary file is only ever replaced
// by an atomic rename of a complete, checked file, so at every moment a whole diary is in place,
// and only while this holds the diary's lock against every other connection, in this process or
// another: the others wait for it, or give up and say the diary is in use.
class DiaryMaintenance
{
public:
    // Reports bytes done out of the total while a copy runs; called on the working thread.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // The diary file and the key it is encrypted with, which a backup shares.
    DiaryMaintenance(QString databaseFile, const DatabaseKey &key);

    // A byte-for-byte copy taken while the diary's read lock keeps every write out of it; an
    // existing target is replaced only once the copy is complete.
    StoreStatus backup(const QString &target, const Progress &progress = {}) const;
    // Takes the place of the diary only if the copy of source is a diary that opens with
    // sourceKey, re-encrypted with the diary's key first when that is another one.
    StoreStatus restore(
        const QString &source, const DatabaseKey &sourceKey, const Progress &progress = {}) const;
    // Rewrites the diary without its free pages into a file beside it, checks it and renames it
    // over the diary. The full-text indexes' parts are merged first; when that cannot be done the
    // copy keeps them as they are, searches find the same, and mergeSkipped, where given, is told
    // why.
    StoreStatus compact(
        const Progress &progress = {}, std::optional<StoreError> *mergeSkipped = nullptr) const;
    // The same, encrypted with newKey: from then on the diary opens with newKey alone.
    StoreStatus reencrypt(const DatabaseKey &newKey, const Progress &progress = {}) const;

    // The diary's length in bytes, or nothing when there is no diary file.
    std::optional<qint64> size() const;
    // A length in megabytes (of 1024 × 1024 bytes) with two decimals.
    static QString megabytes(qint64 bytes);

private:
    StoreStatus rewrite(const DatabaseKey &targetKey, const Progress &progress,
        std::optional<StoreError> *mergeSkipped) const;
    // A copy of copy, which opens with copyKey, encrypted with the diary's key beside the diary.
    StoreResult<QString> rekeyedCopy(
        const QString &copy, const DatabaseKey &copyKey, const Progress &progress) const;
    // Copies the database of connection, which is encrypted with sourceKey, into target under
    // targetKey, reporting the bytes written out of total.
    static StoreStatus exportTo(Sqlite::Connection &connection, const DatabaseKey &sourceKey,
        const QString &target, const DatabaseKey &targetKey, const Progress &progress,
        qint64 total);
    StoreStatus replaceDiaryWith(const QString &checkedFile) const;

    QString m_file;
    // A copy: the work runs on a thread of its own.
    DatabaseKey m_key;
};
