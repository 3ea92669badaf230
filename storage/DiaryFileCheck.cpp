#include "storage/DiaryFileCheck.h"

#include "storage/DatabaseKey.h"
#include "storage/Sqlite.h"

#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

namespace DiaryFileCheck {

namespace {

struct TableShape
{
    const char *columnsQuery;
    // Reads every column of the single row, so a row whose record is damaged fails here and not
    // at the first use of the restored diary; null for book1, which holds any number of rows.
    const char *singleRowQuery;
    int rsColumns;
};

// The program reads columns by position, so each table must start with id, rs1, rs2, ….
constexpr TableShape diaryTables[] = {
    { "PRAGMA table_info(book1)", nullptr, 10 },
    { "PRAGMA table_info(book2)", "SELECT * FROM book2 WHERE id = 1", 7 },
    { "PRAGMA table_info(book3)", "SELECT * FROM book3 WHERE id = 1", 3 },
    { "PRAGMA table_info(book4)", "SELECT * FROM book4 WHERE id = 1", 20 },
};

class Check
{
public:
    Check(QString path, const DatabaseKey &key)
        : m_path(std::move(path))
        , m_key(key)
    { }

    StoreStatus run()
    {
        const QFileInfo info(m_path);
        if (!info.exists())
            return error(StoreError::Kind::Failed, u"文件不存在。"_s);
        if (!info.isFile())
            return error(StoreError::Kind::Unreadable, u"这不是一个文件。"_s);
        if (info.size() == 0)
            return error(StoreError::Kind::Empty, u"文件是空的（0 字节）。"_s);
        if (!m_connection.open(m_path, m_key, false))
            return engineError();
        if (auto failure = checkPages())
            return *failure;
        for (const TableShape &table : diaryTables) {
            if (auto failure = checkTable(table))
                return *failure;
        }
        return Done {};
    }

private:
    StoreError error(StoreError::Kind kind, const QString &cause) const
    {
        return { kind, m_path, cause };
    }

    StoreError engineError() const
    {
        return StoreError::fromEngine(m_path, m_connection.failure());
    }

    std::optional<StoreError> checkPages()
    {
        // The whole check, not the quick one: an index that disagrees with its table would make
        // the restored diary's lists fail.
        Sqlite::Statement check(m_connection, "PRAGMA integrity_check(1)");
        if (check.step() != Sqlite::Statement::Step::Row)
            return engineError();
        if (check.text(0) != u"ok"_s)
            return error(StoreError::Kind::Damaged, u"文件已损坏（%1）。"_s.arg(check.text(0)));
        return std::nullopt;
    }

    std::optional<StoreError> checkTable(const TableShape &table)
    {
        Sqlite::Statement columns(m_connection, table.columnsQuery);
        for (int position = 0; position <= table.rsColumns; ++position) {
            const QString expected = position == 0 ? u"id"_s : u"rs%1"_s.arg(position);
            if (columns.step() != Sqlite::Statement::Step::Row || columns.text(1) != expected)
                return error(StoreError::Kind::NotADiary,
                    u"文件可以打开，但缺少日记的数据表或其中的列，不是本程序的日记。"_s);
        }
        if (!table.singleRowQuery)
            return std::nullopt;
        Sqlite::Statement row(m_connection, table.singleRowQuery);
        switch (row.step()) {
        case Sqlite::Statement::Step::Row:
            return std::nullopt;
        case Sqlite::Statement::Step::Done:
            return error(StoreError::Kind::MissingRow, u"有一个数据表缺少它唯一的一行记录。"_s);
        case Sqlite::Statement::Step::Error:
            break;
        }
        return engineError();
    }

    QString m_path;
    const DatabaseKey &m_key;
    Sqlite::Connection m_connection;
};

} // namespace

StoreStatus checkFile(const QString &path, const DatabaseKey &key)
{
    return Check(path, key).run();
}

StoreStatus checkBytes(const QByteArray &bytes, const DatabaseKey &key)
{
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return StoreError { StoreError::Kind::Failed, file.fileName(), u"无法写入临时文件。"_s };
    return checkFile(file.fileName(), key);
}

} // namespace DiaryFileCheck
