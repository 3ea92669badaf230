#include "storage/Sqlite.h"

#include "storage/DatabaseKey.h"
#include "storage/EntrySizes.h"
#include "storage/FullText.h"

#include <QFile>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace Sqlite {

namespace {

// Another process holding the file (a backup being taken, a second copy of the program) gets
// this long to finish before the operation reports the file as locked.
constexpr int busyTimeoutMs = 1500;
constexpr int lockPollMs = 5;

// The device and inode of the file a path names; nothing of the kind when there is none.
std::pair<quint64, quint64> identityOf(const QByteArray &path)
{
    struct stat file
    {
    };
    if (::stat(path.constData(), &file) != 0)
        return {};
    return { file.st_dev, file.st_ino };
}

} // namespace

bool isClosedToWriting(const QString &path)
{
    struct stat file
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &file) == 0 && (file.st_mode & S_IWUSR) == 0;
}

Connection::~Connection()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

bool Connection::open(const QString &path, const DatabaseKey &key, bool create)
{
    // Taken before the engine opens the file: a rename in between makes the connection look
    // replaced, which costs a reconnection, never a write to a file nobody reads again.
    m_path = QFile::encodeName(path);
    m_file = identityOf(m_path);
    const int access = isClosedToWriting(path)
        ? SQLITE_OPEN_READONLY
        : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    return start(path.toUtf8(), key, access, nullptr);
}

bool Connection::openReadOnly(const QByteArray &name, const DatabaseKey &key, const char *vfs)
{
    return start(name, key, SQLITE_OPEN_READONLY, vfs);
}

bool Connection::start(const QByteArray &name, const DatabaseKey &key, int flags, const char *vfs)
{
    if (sqlite3_open_v2(name.constData(), &m_db, flags, vfs) != SQLITE_OK)
        return fail();
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_busy_handler(m_db, &Connection::waitForLock, this);

    const DatabaseKey::EngineText text = key.engineText();
    if (sqlite3_key(m_db, text.data(), text.size()) != SQLITE_OK)
        return fail();
    // Large pages halve the decryption work of the search, which reads a whole index.
    // Full synchronous writes with the rollback journal keep a committed entry through a power cut.
    const QByteArray layout = "PRAGMA cipher_page_size = " + QByteArray::number(pageBytes);
    return execute(layout.constData()) && execute("PRAGMA synchronous = FULL")
        && ((FullText::install(m_db) && EntrySizes::install(m_db)) || fail());
}

bool Connection::isReplaced() const
{
    return identityOf(m_path) != m_file;
}

// The engine's own busy timeout, except that waiting ends once the file has been renamed over:
// the lock it waits for is then the old file's, where a save would be lost, and where the engine
// would take the journal of a writer on the new file for one left by a crash and play it back.
int Connection::waitForLock(void *connection, int attempts)
{
    if (attempts * lockPollMs >= busyTimeoutMs)
        return 0;
    sqlite3_sleep(lockPollMs);
    return static_cast<const Connection *>(connection)->isReplaced() ? 0 : 1;
}

bool Connection::execute(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    return true;
}

std::optional<QByteArray> Connection::readValue(const char *table, const char *column, qint64 rowid)
{
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(m_db, "main", table, column, rowid, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        fail();
        return std::nullopt;
    }
    QByteArray value(sqlite3_blob_bytes(blob), Qt::Uninitialized);
    const bool read = sqlite3_blob_read(blob, value.data(), int(value.size()), 0) == SQLITE_OK;
    if (!read)
        fail();
    sqlite3_blob_close(blob);
    if (!read)
        return std::nullopt;
    return value;
}

qint64 Connection::changes() const
{
    return sqlite3_changes(m_db);
}

bool Connection::fail()
{
    if (!m_db) {
        m_failure = { SQLITE_NOMEM, SQLITE_NOMEM, u"out of memory"_s };
        return false;
    }
    const int extendedCode = sqlite3_extended_errcode(m_db);
    m_failure = { extendedCode & 0xFF, extendedCode, QString::fromUtf8(sqlite3_errmsg(m_db)) };
    return false;
}

Statement::Statement(Connection &connection, const char *sql)
    : m_connection(connection)
{
    if (sqlite3_prepare_v2(connection.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        connection.fail();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement &Statement::bind(int index, const QString &text)
{
    return bind(index, text.toUtf8());
}

Statement &Statement::bind(int index, const QByteArray &text)
{
    // A null QByteArray still binds the empty text: no column the program writes holds null.
    static const char empty[] = "";
    const char *data = text.isNull() ? empty : text.constData();
    if (m_stmt
        && sqlite3_bind_text(m_stmt, index, data, int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_bindFailed = true;
    return *this;
}

Statement &Statement::bind(int index, qint64 number)
{
    if (m_stmt && sqlite3_bind_int64(m_stmt, index, number) != SQLITE_OK)
        m_bindFailed = true;
    return *this;
}

Statement &Statement::reset()
{
    sqlite3_reset(m_stmt);
    return *this;
}

Statement::Step Statement::step()
{
    if (!m_stmt || m_bindFailed) {
        if (m_bindFailed)
            m_connection.fail();
        return Step::Error;
    }
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        m_connection.fail();
        return Step::Error;
    }
}

bool Statement::run()
{
    return step() == Step::Done;
}

QByteArray Statement::bytes(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

QString Statement::text(int column) const
{
    return QString::fromUtf8(bytes(column));
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

Transaction::Transaction(Connection &connection, Kind kind)
    : m_connection(connection)
{
    // Each takes its lock at once, a write the file's reserved lock and a read its shared lock
    // (reading the schema's version does), so that any wait for the lock is over before the
    // statement runs: a write fails early rather than half-way, and a caller can tell a file
    // that was replaced while it waited.
    m_active = connection.execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    if (m_active && kind == Kind::Read && !connection.execute("PRAGMA schema_version")) {
        sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_active = false;
    }
}

Transaction::~Transaction()
{
    if (m_active)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_connection.execute("COMMIT"))
        return true;
    sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

} // namespace Sqlite
