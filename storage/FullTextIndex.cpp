/*
 * Builds, keeps and merges the two full-text indexes and the sizes table inside the diary. build
 * and optimize each open their own connection and do all their work in one write transaction,
 * touching only the tables that tables() finds present or missing. add and remove change one entry
 * in entry_words, in the caller's transaction. fillWords feeds entries one at a time so progress
 * can be reported; fillTitles copies every row in a single statement.
 */
#include "storage/FullTextIndex.h"

#include "storage/EntrySizes.h"
#include "storage/QueryCatalogue.h"
#include "storage/Sqlite.h"

using namespace Qt::Literals::StringLiterals;

namespace FullTextIndex {

namespace {

bool fillWords(Sqlite::Connection &connection, const Progress &progress)
{
    // The total is read before the index exists, so the progress callback can report done against
    // a fixed total from the first entry on.
    qint64 total = 0;
    {
        Sqlite::Statement count(connection, "SELECT count(*) FROM book1");
        if (count.step() != Sqlite::Statement::Step::Row)
            return false;
        total = count.integer(0);
    }
    if (!connection.execute(createTable))
        return false;
    Sqlite::Statement entries(connection, "SELECT id FROM book1");
    qint64 done = 0;
    Sqlite::Statement::Step step;
    while ((step = entries.step()) == Sqlite::Statement::Step::Row) {
        if (!add(connection, entries.integer(0)))
            return false;
        if (progress)
            progress(++done, total);
    }
    // Stepping stops on Done or on an error; only Done means every entry was added.
    return step == Sqlite::Statement::Step::Done;
}

// The titles come from the key index where the diary has it, which the engine reads for them in
// place of the rows, whose bodies it would read as well.
bool fillTitles(Sqlite::Connection &connection)
{
    return connection.execute(createTitlesTable)
        && connection.execute("INSERT INTO entry_titles (docid, rs2, rs7, rs8) "
                              "SELECT id, rs2, rs7, rs8 FROM book1");
}

} // namespace

// Any other name leaves the flags as they are.
void note(Tables &tables, const QString &name)
{
    if (name == u"entry_words"_s)
        tables.words = true;
    else if (name == u"entry_titles"_s)
        tables.titles = true;
    else if (name == u"entry_sizes"_s)
        tables.sizes = true;
}

Tables tables(Sqlite::Connection &connection)
{
    Tables found;
    Sqlite::Statement statement(connection, QueryCatalogue::searchTables);
    while (statement.step() == Sqlite::Statement::Step::Row)
        note(found, statement.text(0));
    return found;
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
    // Reports whatever the connection last failed with, so each early return names the engine's
    // own error.
    const auto failed = [&] { return StoreError::fromEngine(databaseFile, connection.failure()); };
    if (!connection.open(databaseFile, key, false))
        return failed();
    Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
    if (!transaction.isActive())
        return failed();
    const Tables present = tables(connection);
    // Writing 'optimize' into the table's own hidden column is the fts4 command that merges the
    // index. Each merge runs only for an index that is present, and the first failure skips the
    // rest and the commit.
    if ((present.words
            && !connection.execute("INSERT INTO entry_words (entry_words) VALUES ('optimize')"))
        || (present.titles
            && !connection.execute("INSERT INTO entry_titles (entry_titles) VALUES ('optimize')"))
        || !transaction.commit())
        return failed();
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
    const Tables present = tables(connection);
    // Each part is made only where it is missing, in this order. A complete diary just commits an
    // empty transaction, and any failure returns before the commit, so nothing is kept.
    if ((!present.words && !fillWords(connection, progress))
        || (!present.titles && !fillTitles(connection))
        || (!present.sizes && !connection.execute(EntrySizes::createTable))
        || !transaction.commit())
        return failed();
    return Done {};
}

} // namespace FullTextIndex
