/*
 * Keeps the small entry_sizes table of per-entry character counts. install registers
 * diary_characters on a connection. That function reads a body column the way the full-text index
 * does (RTF as its plain text, anything else as UTF-8) and counts it with characters. count and
 * remove rewrite or drop one entry's row inside the caller's transaction, so count only works on a
 * connection where install has succeeded.
 */
#include "storage/EntrySizes.h"

#include "storage/FullText.h"
#include "storage/Sqlite.h"

#include <sqlcipher/sqlite3.h>

namespace EntrySizes {

namespace {

void diaryCharacters(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const int bytes = sqlite3_value_bytes(arguments[0]);
    // A NULL body gives null text and counts as zero. fromRawData wraps the engine's buffer
    // without copying, so this array must not outlive the call.
    const QByteArray body = text ? QByteArray::fromRawData(text, bytes) : QByteArray();
    sqlite3_result_int64(context, characters(FullText::columnText(body)));
}

} // namespace

qsizetype characters(QStringView text)
{
    // A character beyond the first plane is two UTF-16 units and one character.
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text[at];
        // Only the low half of a surrogate pair is skipped, so the pair counts once: "a 😀\n" is
        // five units and counts 2.
        if (unit.isLowSurrogate() || unit.isSpace() || unit == QChar::ObjectReplacementCharacter)
            continue;
        ++count;
    }
    return count;
}

bool count(Sqlite::Connection &connection, qint64 entryId)
{
    // OR REPLACE lets a recount overwrite the entry's existing row; an id with no row in book1
    // selects nothing, so nothing is written.
    return Sqlite::Statement(connection,
        "INSERT OR REPLACE INTO entry_sizes (id, characters) "
        "SELECT id, diary_characters(rs1) FROM book1 WHERE id = ?1")
        .bind(1, entryId)
        .run();
}

bool remove(Sqlite::Connection &connection, qint64 entryId)
{
    return Sqlite::Statement(connection, "DELETE FROM entry_sizes WHERE id = ?1")
        .bind(1, entryId)
        .run();
}

bool install(sqlite3 *db)
{
    // Marked deterministic with no user data and no destructor: the count depends on the body
    // alone.
    return sqlite3_create_function_v2(db, "diary_characters", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
               nullptr, diaryCharacters, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace EntrySizes
