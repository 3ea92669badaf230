#include "storage/DiaryUnlock.h"

#include "storage/DiaryStore.h"
#include "storage/PasswordKey.h"
#include "storage/Sqlite.h"

#include <QFileInfo>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace DiaryUnlock {

namespace {

StoreResult<AccountRecord> accountOf(const QString &databaseFile, const DatabaseKey &key)
{
    DiaryStore store(databaseFile, key);
    return store.readAccount();
}

} // namespace

StoreResult<bool> opensWith(const QString &databaseFile, const DatabaseKey &key)
{
    Sqlite::Connection connection;
    if (connection.open(databaseFile, key, false)
        && connection.execute("SELECT count(*) FROM sqlite_master"))
        return true;
    const StoreError problem = StoreError::fromEngine(databaseFile, connection.failure());
    // Every page of an encrypted diary has the same length: a file of another length is damaged,
    // whatever the key.
    const qint64 size = QFileInfo(databaseFile).size();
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
    const std::optional<DatabaseKey::Salt> salt = PasswordKey::saltOf(databaseFile);
    if (!salt)
        return StoreError { StoreError::Kind::Unreadable, databaseFile, u"无法读取文件的开头。"_s };
    const std::optional<DatabaseKey> key = PasswordKey::derive(password, *salt, cost);
    if (!key)
        return StoreError { StoreError::Kind::Failed, databaseFile,
            u"内存不足，无法由密码算出密钥。"_s };
    const StoreResult<bool> opens = opensWith(databaseFile, *key);
    if (!opens)
        return opens.error();
    return *opens ? key : std::nullopt;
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
        Attempt attempt { std::nullopt, account->password == PasswordKey::initialPassword() };
        if (account->password == typed)
            attempt.opened = Opened { DatabaseKey::builtIn(), *account };
        return attempt;
    }
    const StoreResult<std::optional<DatabaseKey>> key = ownKey(databaseFile, typed, cost);
    if (!key)
        return key.error();
    if (!*key)
        return Attempt {};
    const StoreResult<AccountRecord> account = accountOf(databaseFile, **key);
    if (!account)
        return account.error();
    return Attempt { Opened { **key, *account }, false };
}

} // namespace DiaryUnlock
