/*
 * Reads and writes the diary's rows through one connection per store, opened on demand by connect
 * and reopened once it reports being replaced. Each public call wraps its statements in a
 * StoreOperation read or write transaction and returns before committing when any step fails.
 * Entry inserts, updates and deletes also keep the full-text word index and the entry sizes in
 * step, as far as the diary has those tables, all within the same transaction. book2, book3 and
 * book4 are read and written as single rows, and a missing row is reported as a MissingRow error.
 * The contents lists and calendar counts are handed to DiaryLists.
 */
#include "storage/DiaryStore.h"

#include "storage/DatabaseKey.h"
#include "storage/DiaryLists.h"
#include "storage/DiarySchema.h"
#include "storage/DiaryTemporaries.h"
#include "storage/EntrySizes.h"
#include "storage/FullTextIndex.h"
#include "storage/QueryCatalogue.h"
#include "storage/SearchMatch.h"
#include "storage/Sqlite.h"
#include "storage/StoreOperation.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using Sqlite::Statement;
using Sqlite::Transaction;

namespace {

// A row just written goes into the full-text index and the entries' sizes, as far as the diary
// has them.
bool noteWritten(Sqlite::Connection &connection, const FullTextIndex::Tables &tables, qint64 id)
{
    // The index is updated before the sizes, and the && stops at the first failure, so a failed
    // index update leaves the sizes untouched. The caller then returns before committing.
    return (!tables.words || FullTextIndex::add(connection, id))
        && (!tables.sizes || EntrySizes::count(connection, id));
}

// Unused slots after the last name are written as the empty text.
void bindCategories(Statement &statement, const QStringList &names)
{
    // Each of the categorySlots parameters is bound. For example, with two names, parameters 1 and
    // 2 get the names and every later one gets the empty text. Names past categorySlots are not
    // bound at all.
    for (int slot = 0; slot < DiaryStore::categorySlots; ++slot)
        statement.bind(slot + 1, slot < names.size() ? names[slot] : QString());
}

// Column 0 (the row id) and column 11 (a flag) are read by findEntry, not here. Columns 4 and 5
// are skipped, and the body is taken as raw bytes from column 1.
EntryRecord entryFrom(const Statement &row)
{
    return { row.bytes(1), row.text(2), row.text(3), row.text(6), row.text(7), row.text(8),
        row.text(9), row.text(10) };
}

RecoveryRecord recoveryFrom(const Statement &row)
{
    // Columns 0 and 6 are flags: any non-zero integer reads as true.
    return { row.integer(0) != 0, int(row.integer(1)), row.text(2), row.text(3), row.text(4),
        row.text(5), row.integer(6) != 0, row.text(7), row.text(8), row.bytes(9) };
}

// The row the statement gives, read into found, or nothing when it gives none; false when the
// engine failed.
template <typename Record>
bool readOptionalRow(
    Statement &statement, std::optional<Record> &found, Record (*read)(const Statement &))
{
    // On Done, found is left as it was, so callers pass an empty optional to learn that no row
    // matched.
    switch (statement.step()) {
    case Statement::Step::Row:
        found = read(statement);
        return true;
    case Statement::Step::Done:
        return true;
    case Statement::Step::Error:
        break;
    }
    return false;
}

void bindEntry(Statement &statement, const EntryRecord &entry)
{
    statement.bind(1, entry.body)
        .bind(2, entry.date)
        .bind(3, entry.time)
        .bind(4, entry.weather)
        .bind(5, entry.title)
        .bind(6, entry.key)
        .bind(7, entry.category)
        .bind(8, entry.frequent);
}

} // namespace

// Only the address of key is kept, so the key must outlive this store and every store it is moved
// into.
DiaryStore::DiaryStore(QString databaseFile, const DatabaseKey &key)
    : m_file(std::move(databaseFile))
    , m_key(&key)
{ }

DiaryStore::~DiaryStore() = default;
DiaryStore::DiaryStore(DiaryStore &&) noexcept = default;
DiaryStore &DiaryStore::operator=(DiaryStore &&) noexcept = default;

StoreError DiaryStore::error(StoreError::Kind kind, const QString &cause) const
{
    return { kind, m_file, cause };
}

StoreError DiaryStore::missingRow(const QString &table) const
{
    return error(
        StoreError::Kind::MissingRow, u"数据表 %1 缺少它唯一的一行记录（id = 1）。"_s.arg(table));
}

StoreError DiaryStore::engineError(const Sqlite::Connection &connection) const
{
    return StoreError::fromEngine(m_file, connection.failure());
}

// Checks run in order. A missing file is created when its folder exists, and otherwise reports
// MissingFolder. An existing path that is not a file is Unreadable, and a zero-byte file is Empty
// rather than a new diary.
std::optional<StoreError> DiaryStore::connect()
{
    const QFileInfo info(m_file);
    if (!info.exists()) {
        if (!info.dir().exists())
            return error(StoreError::Kind::MissingFolder,
                u"存放日记的文件夹“%1”不存在。"_s.arg(QDir::toNativeSeparators(info.path())));
        if (auto failure = createFile())
            return failure;
    } else if (!info.isFile()) {
        return error(StoreError::Kind::Unreadable, u"这不是一个文件。"_s);
    } else if (info.size() == 0) {
        return error(
            StoreError::Kind::Empty, u"文件是空的（0 字节），可能已损坏，请从备份还原。"_s);
    }
    // An open connection is reused unless it reports that the file under it was replaced, as a
    // restore or compaction does.
    if (m_connection && !m_connection->isReplaced())
        return std::nullopt;
    // The old connection is dropped before the new one opens. If opening fails, m_connection stays
    // empty and the next call tries again.
    disconnect();
    // A negative cache_size is in KiB, so -32768 asks the engine for 32768 KiB, which is 32 MiB,
    // of page cache.
    auto connection = std::make_unique<Sqlite::Connection>();
    // Room for the lists' indexes of a lifetime's diary, so that a search reads them only once.
    if (!connection->open(m_file, *m_key, false) || !SearchMatch::install(connection->handle())
        || !connection->execute("PRAGMA cache_size = -32768"))
        return engineError(*connection);
    m_connection = std::move(connection);
    return std::nullopt;
}

void DiaryStore::disconnect()
{
    m_connection.reset();
}

std::optional<StoreError> DiaryStore::createFile()
{
    // Made beside the real name under a name of its own and renamed when complete, so a diary
    // file always holds its tables, a second copy starting at the same moment makes its own, and
    // a file that appeared meanwhile is never replaced.
    const std::optional<QString> draft
        = DiaryTemporaries::create(m_file, DiaryTemporaries::Purpose::Creating);
    // Failing to make the draft in the diary's folder is reported as ReadOnly.
    if (!draft)
        return error(StoreError::Kind::ReadOnly,
            u"无法新建日记文件：文件或它所在的文件夹是只读的，无法写入。"_s);
    {
        Sqlite::Connection connection;
        if (!connection.open(*draft, *m_key, false) || !DiarySchema::create(connection)) {
            StoreError failure = engineError(connection);
            failure.cause = u"无法新建日记文件：%1"_s.arg(failure.cause);
            DiaryTemporaries::remove(*draft);
            return failure;
        }
    }
    // If the move fails but a file now stands at m_file, created by another instance meanwhile,
    // the draft is removed and that file is used as the diary.
    if (!DiaryTemporaries::moveToFreeName(*draft, m_file)) {
        DiaryTemporaries::remove(*draft);
        if (!QFileInfo::exists(m_file))
            return error(StoreError::Kind::Failed, u"无法新建日记文件。"_s);
    }
    return std::nullopt;
}

// The change count is read before the commit and returned only if the commit succeeds.
template <typename Bind> StoreResult<qint64> DiaryStore::change(const char *sql, Bind &&bind)
{
    StoreOperation op(*this, Transaction::Kind::Write, sql);
    if (op.failed())
        return op.error();
    bind(op.statement());
    if (!op.statement().run())
        return op.error();
    const qint64 changed = op.changes();
    if (!op.commit())
        return op.error();
    return changed;
}

template <typename Read>
auto DiaryStore::readSingleRow(const char *sql, const QString &table, Read &&read)
    -> StoreResult<decltype(read(std::declval<const Statement &>()))>
{
    StoreOperation op(*this, Transaction::Kind::Read, sql);
    if (op.failed())
        return op.error();
    // A Done step means the id = 1 row is absent, which is reported with the table's name rather
    // than as an engine failure.
    switch (op.statement().step()) {
    case Statement::Step::Row: {
        auto value = read(op.statement());
        if (!op.commit())
            return op.error();
        return value;
    }
    case Statement::Step::Done:
        return missingRow(table);
    case Statement::Step::Error:
        break;
    }
    return op.error();
}

template <typename Bind>
StoreStatus DiaryStore::writeSingleRow(const char *sql, const QString &table, Bind &&bind)
{
    const StoreResult<qint64> changed = change(sql, std::forward<Bind>(bind));
    if (!changed)
        return changed.error();
    // An update that touched no row found no id = 1 row to change.
    if (*changed == 0)
        return missingRow(table);
    return Done {};
}

StoreResult<std::optional<EntryRecord>> DiaryStore::findEntry(const QString &key)
{
    StoreOperation op(*this, Transaction::Kind::Read, QueryCatalogue::selectEntry);
    if (op.failed())
        return op.error();
    Statement &statement = op.statement();
    statement.bind(1, key);
    std::optional<EntryRecord> entry;
    if (!readOptionalRow(statement, entry, entryFrom))
        return op.error();
    // When column 11 is non-zero, the body is fetched again by row id through readValue and
    // replaces the bytes read from column 1. A failure there fails the whole lookup.
    if (entry && statement.integer(11) != 0) {
        std::optional<QByteArray> body
            = op.connection().readValue("book1", "rs1", statement.integer(0));
        if (!body)
            return op.error();
        entry->body = std::move(*body);
    }
    if (!op.commit())
        return op.error();
    return entry;
}

StoreStatus DiaryStore::insertEntry(const EntryRecord &entry)
{
    const auto inserted = changeEntry(QueryCatalogue::insertEntry, EntryChange::Insert, {},
        [&](Statement &statement) { bindEntry(statement, entry); });
    if (!inserted)
        return inserted.error();
    return Done {};
}

// True when a row with key was changed, false when no entry has that key. Parameter 9 carries the
// key after the eight entry fields.
StoreResult<bool> DiaryStore::updateEntry(const QString &key, const EntryRecord &entry)
{
    const auto updated = changeEntry(
        QueryCatalogue::updateEntry, EntryChange::Update, key, [&](Statement &statement) {
            bindEntry(statement, entry);
            statement.bind(9, key);
        });
    if (!updated)
        return updated.error();
    // Zero changed rows is not an error here, only a false result.
    return *updated > 0;
}

StoreResult<bool> DiaryStore::deleteEntry(const QString &key)
{
    const auto deleted = changeEntry(QueryCatalogue::deleteEntry, EntryChange::Delete, key,
        [&](Statement &statement) { statement.bind(1, key); });
    if (!deleted)
        return deleted.error();
    return *deleted > 0;
}

// Returns the engine's count of changed rows. The whole change, with its index and size
// bookkeeping, commits together or not at all.
template <typename Bind>
StoreResult<qint64> DiaryStore::changeEntry(
    const char *sql, EntryChange kind, const QString &key, Bind &&bind)
{
    StoreOperation op(*this, Transaction::Kind::Write, sql);
    if (op.failed())
        return op.error();
    Sqlite::Connection &connection = op.connection();
    const FullTextIndex::Tables tables = FullTextIndex::tables(connection);
    const bool indexed = tables.words;
    // The entry an existing key names leaves the index while its row still holds what the index
    // read from it; a new entry's row is the one just inserted.
    std::optional<qint64> id;
    // The id is looked up only when there is an index or sizes to maintain. Otherwise id stays
    // empty and nothing is noted after the change.
    if (kind != EntryChange::Insert && (indexed || tables.sizes)) {
        Statement find(connection, QueryCatalogue::selectEntryId);
        find.bind(1, key);
        switch (find.step()) {
        case Statement::Step::Row:
            id = find.integer(0);
            break;
        case Statement::Step::Done:
            break;
        case Statement::Step::Error:
            return op.error();
        }
        // The old words leave the index before the statement runs, while the row still holds the
        // text they were indexed from.
        if (id && indexed && !FullTextIndex::remove(connection, *id))
            return op.error();
    }
    bind(op.statement());
    if (!op.statement().run())
        return op.error();
    const qint64 changed = op.changes();
    // A new row's id is only known after the insert.
    if (kind == EntryChange::Insert)
        id = sqlite3_last_insert_rowid(connection.handle());
    // Nothing is noted when no row changed. A delete removes the sizes, while an insert or update
    // indexes and counts the row again.
    if (id && changed > 0
        && !(kind == EntryChange::Delete ? !tables.sizes || EntrySizes::remove(connection, *id)
                                         : noteWritten(connection, tables, *id)))
        return op.error();
    if (!op.commit())
        return op.error();
    return changed;
}

StoreResult<QList<EntrySummary>> DiaryStore::listEntries(const EntryList &list)
{
    return DiaryLists::read(*this, list);
}

StoreResult<FullTextIndex::Tables> DiaryStore::searchIndexes()
{
    return DiaryLists::searchIndexes(*this);
}

StoreResult<QMap<QDate, int>> DiaryStore::entriesPerDay(QDate first, QDate last)
{
    return DiaryLists::entriesPerDay(*this, first, last);
}

StoreResult<QList<EntrySummary>> DiaryStore::walkEntries(EntryWalk &walk, int count)
{
    return DiaryLists::walk(*this, walk, count);
}

StoreResult<std::optional<std::array<qint64, 12>>> DiaryStore::charactersPerMonth(int year)
{
    return DiaryLists::charactersPerMonth(*this, year);
}

StoreResult<DraftRecord> DiaryStore::readDraft()
{
    return readSingleRow(QueryCatalogue::selectDraft, u"book2"_s, [](const Statement &row) {
        return DraftRecord { row.text(1), row.text(2), row.text(4), row.text(5), row.bytes(7) };
    });
}

StoreStatus DiaryStore::writeDraft(const DraftRecord &draft)
{
    return writeSingleRow(QueryCatalogue::updateDraft, u"book2"_s, [&](Statement &statement) {
        statement.bind(1, draft.weather)
            .bind(2, draft.title)
            .bind(3, draft.date)
            .bind(4, draft.time)
            .bind(5, draft.body);
    });
}

// The first statement yields one row with a count. A Done here is treated as an engine error.
StoreResult<std::optional<RecoveryRecord>> DiaryStore::readRecovery()
{
    StoreOperation op(*this, Transaction::Kind::Read, QueryCatalogue::hasRecovery);
    if (op.failed())
        return op.error();
    if (op.statement().step() != Statement::Step::Row)
        return op.error();
    std::optional<RecoveryRecord> record;
    // Only when the count is positive is the record itself read, in the same transaction. A Done
    // step still leaves the result empty.
    if (op.statement().integer(0) > 0) {
        op.runs(QueryCatalogue::selectRecovery);
        Statement row(op.connection(), QueryCatalogue::selectRecovery);
        if (!readOptionalRow(row, record, recoveryFrom))
            return op.error();
    }
    if (!op.commit())
        return op.error();
    return record;
}

// createRecovery runs first in the same write transaction, so the replace or delete that follows
// always finds its table.
template <typename Bind> StoreStatus DiaryStore::changeRecovery(const char *sql, Bind &&bind)
{
    StoreOperation op(*this, Transaction::Kind::Write, QueryCatalogue::createRecovery);
    if (op.failed() || !op.statement().run())
        return op.error();
    op.runs(sql);
    Statement change(op.connection(), sql);
    if (!change.isValid())
        return op.error();
    bind(change);
    if (!change.run() || !op.commit())
        return op.error();
    return Done {};
}

StoreStatus DiaryStore::writeRecovery(const RecoveryRecord &record)
{
    return changeRecovery(QueryCatalogue::replaceRecovery, [&](Statement &statement) {
        statement.bind(1, qint64(record.interrupted))
            .bind(2, qint64(record.mode))
            .bind(3, record.entryKey)
            .bind(4, record.weather)
            .bind(5, record.title)
            .bind(6, record.category)
            .bind(7, qint64(record.frequent))
            .bind(8, record.date)
            .bind(9, record.time)
            .bind(10, record.body);
    });
}

StoreStatus DiaryStore::clearRecovery()
{
    return changeRecovery(QueryCatalogue::deleteRecovery, [](Statement &) {});
}

StoreResult<AccountRecord> DiaryStore::readAccount()
{
    // A fresh diary's book3 row holds 2 in column 3, which reads as Descending. Column 2 counts as
    // remembered only when it is exactly "1".
    return readSingleRow(QueryCatalogue::selectAccount, u"book3"_s, [](const Statement &row) {
        // Anything but 1 reads as newest first, the order a fresh diary starts in.
        const SortOrder order = row.integer(3) == 1 ? SortOrder::Ascending : SortOrder::Descending;
        return AccountRecord { row.text(1), row.text(2) == u"1"_s, order };
    });
}

StoreStatus DiaryStore::writeAccountField(const char *sql, const QString &value)
{
    return writeSingleRow(sql, u"book3"_s, [&](Statement &statement) { statement.bind(1, value); });
}

StoreStatus DiaryStore::writePassword(const QString &password)
{
    return writeAccountField(QueryCatalogue::updatePassword, password);
}

StoreStatus DiaryStore::writeRememberPassword(bool remember)
{
    // Stored as the text "1" or "0", which readAccount compares against "1".
    return writeAccountField(QueryCatalogue::updateRememberPassword, remember ? u"1"_s : u"0"_s);
}

StoreStatus DiaryStore::writeSortOrder(SortOrder order)
{
    return writeAccountField(
        QueryCatalogue::updateSortOrder, QString::number(static_cast<int>(order)));
}

StoreResult<QStringList> DiaryStore::readCategories()
{
    return readSingleRow(QueryCatalogue::selectCategories, u"book4"_s, [](const Statement &row) {
        QStringList names;
        // Every slot is read, empty ones included, so the list always has categorySlots names.
        for (int column = 1; column <= categorySlots; ++column)
            names.append(row.text(column));
        return names;
    });
}

StoreStatus DiaryStore::writeCategories(const QStringList &names)
{
    return writeSingleRow(QueryCatalogue::updateCategories, u"book4"_s,
        [&](Statement &statement) { bindCategories(statement, names); });
}

// The category names are rewritten first, then the move runs with values bound positionally from
// parameter 1, all in one write transaction. The result is the number of rows the move changed.
StoreResult<qint64> DiaryStore::moveEntries(
    const QStringList &names, const char *sql, const QStringList &values)
{
    StoreOperation op(*this, Transaction::Kind::Write, QueryCatalogue::updateCategories);
    if (op.failed())
        return op.error();
    bindCategories(op.statement(), names);
    if (!op.statement().run())
        return op.error();
    // Without the book4 row, the function returns before the move and before any commit.
    if (op.changes() == 0)
        return missingRow(u"book4"_s);
    op.runs(sql);
    Statement move(op.connection(), sql);
    if (!move.isValid())
        return op.error();
    for (int i = 0; i < values.size(); ++i)
        move.bind(i + 1, values[i]);
    if (!move.run())
        return op.error();
    const qint64 moved = op.changes();
    if (!op.commit())
        return op.error();
    return moved;
}

StoreResult<qint64> DiaryStore::renameCategory(
    const QStringList &names, const QString &oldName, const QString &newName)
{
    // The order binds the new name to parameter 1 and the old name to parameter 2.
    return moveEntries(names, QueryCatalogue::renameCategory, { newName, oldName });
}

StoreResult<qint64> DiaryStore::mergeCategories(
    const QStringList &names, const QString &target, const QString &first, const QString &second)
{
    // The target name is parameter 1, followed by the two names being merged.
    return moveEntries(names, QueryCatalogue::mergeCategories, { target, first, second });
}

StoreResult<qint64> DiaryStore::clearCategory(const QStringList &names, const QString &name)
{
    return moveEntries(names, QueryCatalogue::clearCategory, { name });
}

// Keys arrive as a set, so duplicates collapse.
StoreResult<QSet<QString>> DiaryStore::keysBetween(const QString &first, const QString &last)
{
    StoreOperation op(*this, Transaction::Kind::Read, QueryCatalogue::keysBetween);
    if (op.failed())
        return op.error();
    Statement &statement = op.statement();
    statement.bind(1, first).bind(2, last);
    QSet<QString> keys;
    for (;;) {
        switch (statement.step()) {
        case Statement::Step::Row:
            keys.insert(statement.text(0));
            continue;
        case Statement::Step::Done:
            if (!op.commit())
                return op.error();
            return keys;
        case Statement::Step::Error:
            return op.error();
        }
    }
}

// The import runs as a single write transaction: categories first, then each entry next yields
// until it returns nothing. Cancelling or any failure returns before the commit.
StoreStatus DiaryStore::insertEntries(const QStringList &categories,
    const std::function<std::optional<EntryRecord>()> &next, const std::function<bool()> &stopped)
{
    StoreOperation op(*this, Transaction::Kind::Write, QueryCatalogue::updateCategories);
    if (op.failed())
        return op.error();
    bindCategories(op.statement(), categories);
    if (!op.statement().run())
        return op.error();
    if (op.changes() == 0)
        return missingRow(u"book4"_s);
    Sqlite::Connection &connection = op.connection();
    const FullTextIndex::Tables tables = FullTextIndex::tables(connection);
    op.runs(QueryCatalogue::insertEntry);
    Statement find(connection, QueryCatalogue::selectEntryId);
    Statement insert(connection, QueryCatalogue::insertEntry);
    if (!find.isValid() || !insert.isValid())
        return op.error();
    // stopped is checked once per entry, after next has produced it, and once more after the last
    // entry.
    while (std::optional<EntryRecord> entry = next()) {
        if (stopped())
            return error(StoreError::Kind::Failed, u"导入已取消。"_s);
        // The prepared lookup is reset and reused for each entry. Any key already in the diary
        // aborts the whole import rather than skipping that entry.
        switch (find.reset().bind(1, entry->key).step()) {
        case Statement::Step::Row:
            return error(StoreError::Kind::Failed, u"导入期间日记本有了改动，没有导入。"_s);
        case Statement::Step::Done:
            break;
        case Statement::Step::Error:
            return op.error();
        }
        bindEntry(insert.reset(), *entry);
        if (!insert.run())
            return op.error();
        // The id comes from the insert just run on this connection, so each row is indexed and
        // counted as it goes in.
        if (!noteWritten(connection, tables, sqlite3_last_insert_rowid(connection.handle())))
            return op.error();
    }
    if (stopped())
        return error(StoreError::Kind::Failed, u"导入已取消。"_s);
    if (!op.commit())
        return op.error();
    return Done {};
}
