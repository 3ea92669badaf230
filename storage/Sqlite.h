#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

class DatabaseKey;

struct sqlite3;
struct sqlite3_stmt;

// A thin RAII layer over the SQLCipher C API: a connection, a prepared statement and a
// transaction. Every call reports success; the engine's code and text are kept for the caller.
namespace Sqlite {

// Part of the file format: every connection must use the page size the file was made with.
inline constexpr int pageBytes = 16384;

// Whether the user closed the file to writing: its owner may not write it. Such a file is opened
// to read only, even by a user the system would let write it anyway.
bool isClosedToWriting(const QString &path);

struct Failure
{
    int code = 0; // the engine's primary result code
    int extendedCode = 0; // the same with its detail, such as why a file is read-only
    QString text;
};

class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the file (creating it only when asked) and applies the key and page layout; a file
    // closed to writing is opened to read only.
    bool open(const QString &path, const DatabaseKey &key, bool create);
    // Opens a file that vfs, the name of a file system registered with the engine, gives, to
    // read only.
    bool openReadOnly(const QByteArray &name, const DatabaseKey &key, const char *vfs);
    // Whether the path names another file than the one opened, or none: another process renamed
    // a new diary over it, or removed it.
    bool isReplaced() const;
    bool execute(const char *sql);
    // The whole value of a column of one row, read straight into the array the caller gets: a
    // statement would first copy a value that spans pages into a buffer of its own. Nothing when
    // the row is missing or the engine fails.
    std::optional<QByteArray> readValue(const char *table, const char *column, qint64 rowid);
    sqlite3 *handle() const { return m_db; }
    qint64 changes() const;

    const Failure &failure() const { return m_failure; }
    bool fail(); // records the connection's current error; returns false for convenience

private:
    bool start(const QByteArray &name, const DatabaseKey &key, int flags, const char *vfs);
    static int waitForLock(void *connection, int attempts);

    sqlite3 *m_db = nullptr;
    Failure m_failure;
    QByteArray m_path;
    // The device and inode of the file opened.
    std::pair<quint64, quint64> m_file;
};

class Statement
{
public:
    Statement(Connection &connection, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // Parameters are numbered from 1, as in "?1".
    Statement &bind(int index, const QString &text);
    Statement &bind(int index, const QByteArray &text);
    Statement &bind(int index, qint64 number);

    enum class Step { Row, Done, Error };
    Step step();
    // Makes the statement ready to step again from its start, with new values bound.
    Statement &reset();
    bool run(); // steps a statement that returns no rows

    QString text(int column) const;
    QByteArray bytes(int column) const;
    qint64 integer(int column) const;

private:
    Connection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_bindFailed = false;
};

class Transaction
{
public:
    enum class Kind { Read, Write };
    Transaction(Connection &connection, Kind kind);
    ~Transaction(); // rolls back unless committed
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    Connection &m_connection;
    bool m_active = false;
};

} // namespace Sqlite
