#pragma once

#include "storage/DatabaseKey.h"
#include "storage/EntryRecord.h"
#include "storage/PasswordKey.h"
#include "storage/StoreError.h"

#include <QString>

#include <optional>

// Which key opens a diary file, found from its password. A diary whose password is still the
// initial one, or that was made before diaries had keys of their own, opens with the built-in
// key, and its password is the one its account row holds; any other opens only with the key made
// from its password.
namespace DiaryUnlock {

// False when the file is encrypted with another key. A file that cannot be a diary encrypted
// with any key (too short, unencrypted, unreadable) is an error.
StoreResult<bool> opensWith(const QString &databaseFile, const DatabaseKey &key);

enum class Protection {
    // Anyone with the program can read it: the key is built in.
    BuiltInKey,
    // Only the key made from its password opens it.
    OwnKey,
};
// A missing file gets the built-in key when it is made.
StoreResult<Protection> protectionOf(const QString &databaseFile);

// The key password makes with the salt the file carries, if it opens the file; nothing when it
// does not. Takes as long as the derivation.
StoreResult<std::optional<DatabaseKey>> ownKey(const QString &databaseFile, const QString &password,
    const PasswordKey::Cost &cost = PasswordKey::Cost::shipped());

// The key a recovery key's code stands for with the salt the file carries, if it opens the file;
// nothing when it does not. A code not rightly copied is an error that says so.
StoreResult<std::optional<DatabaseKey>> recoveredKey(
    const QString &databaseFile, const QString &code);

struct Opened
{
    DatabaseKey key;
    AccountRecord account;
};
struct Attempt
{
    // Nothing for a wrong password.
    std::optional<Opened> opened;
    // The diary still has its initial password, which may be told to whoever asks.
    bool initialPassword = false;
};
// Whether password opens the diary; blanks around it are no part of it.
StoreResult<Attempt> tryPassword(const QString &databaseFile, const QString &password,
    const PasswordKey::Cost &cost = PasswordKey::Cost::shipped());

} // namespace DiaryUnlock
