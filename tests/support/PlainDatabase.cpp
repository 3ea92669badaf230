/*
 * Opens the plain file with SQLCipher and attaches the target under the built-in key with
 * 16384-byte pages. It copies everything across with sqlcipher_export and returns false if any
 * step fails.
 */
#include "support/PlainDatabase.h"

#include "storage/DatabaseKey.h"

#include <QFile>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

bool encryptAsDiary(const QString &plainFile, const QString &target)
{
    // Any old target is removed first, so the export writes into a new empty file.
    QFile::remove(target);
    // An attached file takes the flags of the connection, which does not create files.
    if (!QFile(target).open(QIODevice::WriteOnly))
        return false;
    sqlite3 *db = nullptr;
    bool done = sqlite3_open_v2(plainFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK;
    const DatabaseKey::EngineText key = DatabaseKey::builtIn().engineText();
    const QByteArray exportSql = "ATTACH DATABASE '" + target.toUtf8() + "' AS diary KEY \""
        + key.view() + "\"; PRAGMA diary.cipher_page_size = 16384;"
        + "SELECT sqlcipher_export('diary'); DETACH DATABASE diary;";
    // Once the open has failed the export is skipped, but the handle is closed either way.
    done = done && sqlite3_exec(db, exportSql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}
