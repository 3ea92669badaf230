#pragma once

#include "storage/EntryList.h"
#include "storage/EntryRecord.h"
#include "storage/EntryWalk.h"
#include "storage/FullTextIndex.h"
#include "storage/StoreError.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DatabaseKey;

namespace Sqlite {
class Connection;
class Statement;
} // namespace Sqlite

// The diary database. Every operation does its work in one transaction of its own, so between
// user actions no lock is held and backup, restore and compaction can copy or replace the file.
// The operations share one connection, whose page cache spares decrypting the lists' indexes on
// every search; it is opened afresh when the file has been replaced or an operation failed. A
// missing file is created with its tables the first time it is needed; a file that exists but
// cannot be used is never touched, and the error says why.
class DiaryStore
{
public:
    // The key is the caller's, which outlives the store.
    DiaryStore(QString databaseFile, const DatabaseKey &key);
    DiaryStore(QString databaseFile, DatabaseKey &&key) = delete;
    ~DiaryStore();
    DiaryStore(DiaryStore &&) noexcept;
    DiaryStore &operator=(DiaryStore &&) noexcept;

    // The statement the most recent operation ran.
    const QString &currentQuery() const { return m_currentQuery; }

    // Entries sharing a key: the first one stored is found, changed and deleted.
    StoreResult<std::optional<EntryRecord>> findEntry(const QString &key);
    StoreStatus insertEntry(const EntryRecord &entry);
    // False when no entry has the key.
    StoreResult<bool> updateEntry(const QString &key, const EntryRecord &entry);
    StoreResult<bool> deleteEntry(const QString &key);
    // The keys the entries between first and last have, both included; no body is read.
    StoreResult<QSet<QString>> keysBetween(const QString &first, const QString &last);
    // Adds the entries next gives until it gives none, and writes the category list, all in one
    // transaction: when stopped answers true, a key is found taken (every entry must stay
    // reachable by its own) or anything fails, the diary is left as it was.
    StoreStatus insertEntries(const QStringList &categories,
        const std::function<std::optional<EntryRecord>()> &next,
        const std::function<bool()> &stopped);
    // One contents page of the list; DiaryLists reads it.
    StoreResult<QList<EntrySummary>> listEntries(const EntryList &list);
    // Which of the full-text indexes the diary has. Without the first a full-text search reads
    // every entry; without the titles' index, a search of the titles for a rare word reads every
    // title.
    StoreResult<FullTextIndex::Tables> searchIndexes();
    // How many entries each day from first to last has, for the days that have any.
    StoreResult<QMap<QDate, int>> entriesPerDay(QDate first, QDate last);
    // The next page of the walk, at most count entries, from where its last page ended.
    StoreResult<QList<EntrySummary>> walkEntries(EntryWalk &walk, int count);
    // The characters written in each month of the year; nothing for a diary whose entries'
    // sizes are not counted yet.
    StoreResult<std::optional<std::array<qint64, 12>>> charactersPerMonth(int year);

    StoreResult<DraftRecord> readDraft();
    StoreStatus writeDraft(const DraftRecord &draft);

    // The writer's unsaved state; nothing when there is none.
    StoreResult<std::optional<RecoveryRecord>> readRecovery();
    StoreStatus writeRecovery(const RecoveryRecord &record);
    StoreStatus clearRecovery();

    StoreResult<AccountRecord> readAccount();
    StoreStatus writePassword(const QString &password);
    StoreStatus writeRememberPassword(bool remember);
    StoreStatus writeSortOrder(SortOrder order);

    // The 20 category slots in order, unused ones empty.
    StoreResult<QStringList> readCategories();
    StoreStatus writeCategories(const QStringList &names);
    // Each writes the new list and moves the entries in one transaction, so that a failure leaves
    // both as they were; the number of entries moved.
    StoreResult<qint64> renameCategory(
        const QStringList &names, const QString &oldName, const QString &newName);
    StoreResult<qint64> mergeCategories(const QStringList &names, const QString &target,
        const QString &first, const QString &second);
    StoreResult<qint64> clearCategory(const QStringList &names, const QString &name);

    static constexpr int categorySlots = 20;

    // Lets go of the connection, and with it the engine's copy of the key; the next operation
    // opens one with the key as it is then.
    void disconnect();

private:
    // Runs every operation, this class's and the lists', on the shared connection.
    friend class StoreOperation;

    // The shared connection, opened when there is none or the file is no longer the one it has.
    std::optional<StoreError> connect();
    std::optional<StoreError> createFile();
    StoreError error(StoreError::Kind kind, const QString &cause) const;
    StoreError engineError(const Sqlite::Connection &connection) const;
    StoreError missingRow(const QString &table) const;
    // Runs one statement that changes rows; the number of rows it changed.
    template <typename Bind> StoreResult<qint64> change(const char *sql, Bind &&bind);
    enum class EntryChange { Insert, Update, Delete };
    // Runs one statement that adds an entry, or changes or deletes the entry of a key, keeping
    // the full-text index in step in the same transaction.
    template <typename Bind>
    StoreResult<qint64> changeEntry(
        const char *sql, EntryChange kind, const QString &key, Bind &&bind);
    template <typename Read>
    auto readSingleRow(const char *sql, const QString &table, Read &&read)
        -> StoreResult<decltype(read(std::declval<const Sqlite::Statement &>()))>;
    template <typename Bind>
    StoreStatus writeSingleRow(const char *sql, const QString &table, Bind &&bind);
    StoreStatus writeAccountField(const char *sql, const QString &value);
    // Runs sql, which changes the recovery table, after making the table where it is missing.
    template <typename Bind> StoreStatus changeRecovery(const char *sql, Bind &&bind);
    StoreResult<qint64> moveEntries(
        const QStringList &names, const char *sql, const QStringList &values);

    QString m_file;
    const DatabaseKey *m_key;
    std::unique_ptr<Sqlite::Connection> m_connection;
    QString m_currentQuery;
};
