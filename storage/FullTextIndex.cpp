#include "storage/FullTextIndex.h"

#include "storage/QueryCatalogue.h"
#include "storage/Sqlite.h"

namespace FullTextIndex {

bool exists(Sqlite::Connection &connection)
{
    Sqlite::Statement statement(connection, QueryCatalogue::hasFullTextIndex);
    return statement.step() == Sqlite::Statement::Step::Row && statement.integer(0) > 0;
}

bool remove(Sqlite::Connection &connection, qint64 entryId)
{
    return Sqlite::Statement(connection, "DELETE FROM entry_words WHERE docid = ?1")
        .bind(1, entryId)
        .run();
}

bool add(Sqlite::Connection &connection, qint64 entryId)
{
    return Sqlite::Statement(connection,
        "INSERT INTO entry_words (docid, rs1, rs2, rs6, rs7) "
        "SELECT id, rs1, rs2, rs6, rs7 FROM book1 WHERE id = ?1")
        .bind(1, entryId)
        .run();
}

std::optional<StoreError> optimize(const QString &databaseFile, const DatabaseKey &key)
{
    Sqlite::Connection connection;
    if (!connection.open(databaseFile, key, false))
        return StoreError::fromEngine(databaseFile, connection.failure());
    Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
    if (!transaction.isActive() || !exists(connection))
        return std::nullopt;
    if (!connection.execute("INSERT INTO entry_words (entry_words) VALUES ('optimize')")
        || !transaction.commit())
        return StoreError::fromEngine(databaseFile, connection.failure());
    return std::nullopt;
}

StoreStatus build(const QString &databaseFile, const DatabaseKey &key, const Progress &progress)
{
    Sqlite::Connection connection;
    const auto failed = [&] { return StoreError::fromEngine(databaseFile, connection.failure()); };
    if (!connection.open(databaseFile, key, false))
        return failed();
    Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
    if (!transaction.isActive())
        return failed();
    if (exists(connection))
        return Done {};
    qint64 total = 0;
    {
        Sqlite::Statement count(connection, "SELECT count(*) FROM book1");
        if (count.step() != Sqlite::Statement::Step::Row)
            return failed();
        total = count.integer(0);
    }
    if (!connection.execute(createTable))
        return failed();
    Sqlite::Statement entries(connection, "SELECT id FROM book1");
    qint64 done = 0;
    Sqlite::Statement::Step step;
    while ((step = entries.step()) == Sqlite::Statement::Step::Row) {
        if (!add(connection, entries.integer(0)))
            return failed();
        if (progress)
            progress(++done, total);
    }
    if (step == Sqlite::Statement::Step::Error || !transaction.commit())
        return failed();
    return Done {};
}

} // namespace FullTextIndex
