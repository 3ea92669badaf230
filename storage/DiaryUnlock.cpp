/*
 * Finds which key opens a diary file and reads the file's account row with that key. protectionOf
 * tries the built-in key through opensWith, which tells a wrong key apart from a file no key could
 * open. tryPassword then takes one of two paths. With the built-in key, it compares the typed
 * password with the one the account row holds. Otherwise, keyIfItOpens reads the file's salt,
 * makes a key from the password and tests it; recoveredKey shares this step, making its key from a
 * recovery code instead.
 */
#include "storage/DiaryUnlock.h"

#include "storage/DiaryStore.h"
#include "storage/PasswordKey.h"
#include "storage/RecoveryKey.h"
#include "storage/Sqlite.h"

#include <QFileInfo>

#include <functional>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace DiaryUnlock {

namespace {

StoreResult<AccountRecord> accountOf(const QString &databaseFile, const DatabaseKey &key)
{
    // The store, and the connection it opens, last only for this one read.
    DiaryStore store(databaseFile, key);
    return store.readAccount();
}

// The key made with the salt the file carries, if it opens the file.
StoreResult<std::optional<DatabaseKey>> keyIfItOpens(const QString &databaseFile,
    const std::function<StoreResult<DatabaseKey>(const DatabaseKey::Salt &)> &make)
{
    // A file too short to hold a salt is an error here, before any key is made.
    const std::optional<DatabaseKey::Salt> salt = PasswordKey::saltOf(databaseFile);
    if (!salt)
        return StoreError { StoreError::Kind::Unreadable, databaseFile, u"无法读取文件的开头。"_s };
    const StoreResult<DatabaseKey> key = make(*salt);
    if (!key)
        return key.error();
    const StoreResult<bool> opens = opensWith(databaseFile, *key);
    if (!opens)
        return opens.error();
    // A key that opens nothing is no error: the caller gets nothing. Engine errors pass through
    // unchanged.
    return *opens ? std::optional(*key) : std::nullopt;
}

} // namespace

StoreResult<bool> opensWith(const QString &databaseFile, const DatabaseKey &key)
{
    Sqlite::Connection connection;
    if (connection.open(databaseFile, key, false)
        && connection.execute("SELECT count(*) FROM sqlite_master"))
        return true;
    // Reaching here means the open or the first read failed, so the connection's failure says why.
    const StoreError problem = StoreError::fromEngine(databaseFile, connection.failure());
    // Every page of an encrypted diary has the same length: a file of another length is damaged,
    // whatever the key.
    const qint64 size = QFileInfo(databaseFile).size();
    // A wrong key is told from damage only by length. A file of exactly three pages that the
    // engine calls not a database gives false. One a few bytes longer, or an empty file, stays an
    // error.
    if (connection.failure().code == SQLITE_NOTADB && problem.kind == StoreError::Kind::Damaged
        && size > 0 && size % Sqlite::pageBytes == 0)
        return false;
    return problem;
}

StoreResult<Protection> protectionOf(const QString &databaseFile)
{
    if (!QFileInfo::exists(databaseFile))
        return Protection::BuiltInKey;
    const StoreResult<bool> builtIn = opensWith(databaseFile, DatabaseKey::builtIn());
    if (!builtIn)
        return builtIn.error();
    return *builtIn ? Protection::BuiltInKey : Protection::OwnKey;
}

StoreResult<std::optional<DatabaseKey>> ownKey(
    const QString &databaseFile, const QString &password, const PasswordKey::Cost &cost)
{
    return keyIfItOpens(databaseFile, [&](const DatabaseKey::Salt &salt) {
        const std::optional<DatabaseKey> key = PasswordKey::derive(password, salt, cost);
        return key ? StoreResult<DatabaseKey>(*key)
                   : StoreError { StoreError::Kind::Failed, databaseFile,
                         u"内存不足，无法由密码算出密钥。"_s };
    });
}

StoreResult<std::optional<DatabaseKey>> recoveredKey(
    const QString &databaseFile, const QString &code)
{
    return keyIfItOpens(databaseFile, [&](const DatabaseKey::Salt &salt) {
        const std::optional<DatabaseKey> key = RecoveryKey::key(code, salt);
        return key
            ? StoreResult<DatabaseKey>(*key)
            : StoreError { StoreError::Kind::Failed, databaseFile, RecoveryKey::miscopied() };
    });
}

StoreResult<Attempt> tryPassword(
    const QString &databaseFile, const QString &password, const PasswordKey::Cost &cost)
{
    const StoreResult<Protection> protection = protectionOf(databaseFile);
    if (!protection)
        return protection.error();
    const QString typed = password.trimmed();
    if (*protection == Protection::BuiltInKey) {
        const StoreResult<AccountRecord> account = accountOf(databaseFile, DatabaseKey::builtIn());
        if (!account)
            return account.error();
        // The flag is set from the account row whether or not the typed password matches, so a
        // wrong attempt can still report it.
        Attempt attempt { std::nullopt, account->password == PasswordKey::initialPassword() };
        if (account->password == typed)
            attempt.opened = Opened { DatabaseKey::builtIn(), *account };
        return attempt;
    }
    const StoreResult<std::optional<DatabaseKey>> key = ownKey(databaseFile, typed, cost);
    if (!key)
        return key.error();
    // A wrong password for a diary with its own key never reports the initial password.
    if (!*key)
        return Attempt {};
    const StoreResult<AccountRecord> account = accountOf(databaseFile, **key);
    if (!account)
        return account.error();
    return Attempt { Opened { **key, *account }, false };
}

} // namespace DiaryUnlock
