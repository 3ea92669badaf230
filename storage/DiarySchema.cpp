#include "storage/DiarySchema.h"

#include "storage/EntrySizes.h"
#include "storage/FullTextIndex.h"
#include "storage/Sqlite.h"

namespace DiarySchema {

namespace {

// Column positions are the file format: id, then rs1, rs2, … in order.
constexpr const char *schema = R"sql(
CREATE TABLE book1 (id INTEGER PRIMARY KEY, rs1 TEXT, rs2 TEXT, rs3 TEXT, rs4 TEXT, rs5 TEXT,
                    rs6 TEXT, rs7 TEXT, rs8 TEXT, rs9 TEXT, rs10 TEXT);
CREATE TABLE book2 (id INTEGER PRIMARY KEY, rs1 TEXT, rs2 TEXT, rs3 TEXT, rs4 TEXT, rs5 TEXT,
                    rs6 TEXT, rs7 TEXT);
CREATE TABLE book3 (id INTEGER PRIMARY KEY, rs1 TEXT, rs2 TEXT, rs3 INTEGER);
CREATE TABLE book4 (id INTEGER PRIMARY KEY, rs1 TEXT, rs2 TEXT, rs3 TEXT, rs4 TEXT, rs5 TEXT,
                    rs6 TEXT, rs7 TEXT, rs8 TEXT, rs9 TEXT, rs10 TEXT, rs11 TEXT, rs12 TEXT,
                    rs13 TEXT, rs14 TEXT, rs15 TEXT, rs16 TEXT, rs17 TEXT, rs18 TEXT, rs19 TEXT,
                    rs20 TEXT);

INSERT INTO book2 (id, rs1, rs2, rs3, rs4, rs5, rs6, rs7) VALUES (1, '', '', '', '', '', '', '');
INSERT INTO book3 (id, rs1, rs2, rs3) VALUES (1, '574', '0', 2);
INSERT INTO book4 (id, rs1, rs2, rs3, rs4, rs5, rs6, rs7, rs8, rs9, rs10, rs11, rs12, rs13, rs14,
                   rs15, rs16, rs17, rs18, rs19, rs20)
VALUES (1, '生活', '工作', '学习', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',
        '');
)sql";

// The body comes first in a row, so reading any later column walks the body's pages. The lists
// therefore read only from these covering indexes, which hold every column a contents line shows.
constexpr const char *indexes = R"sql(
CREATE INDEX IF NOT EXISTS book1_by_key ON book1 (rs8, rs2, rs7);
CREATE INDEX IF NOT EXISTS book1_frequent ON book1 (rs10, rs8, rs2, rs7);
CREATE INDEX IF NOT EXISTS book1_category ON book1 (rs9, rs8, rs2, rs7);
)sql";

} // namespace

bool create(Sqlite::Connection &connection)
{
    Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
    return transaction.isActive() && connection.execute(schema) && connection.execute(indexes)
        && connection.execute(FullTextIndex::createTable)
        && connection.execute(FullTextIndex::createTitlesTable)
        && connection.execute(EntrySizes::createTable) && transaction.commit();
}

bool addMissingIndexes(Sqlite::Connection &connection)
{
    Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
    return transaction.isActive() && connection.execute(indexes) && transaction.commit();
}

} // namespace DiarySchema
