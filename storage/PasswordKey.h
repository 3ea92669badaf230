#pragma once

#include "storage/DatabaseKey.h"

#include <QString>

#include <optional>

// The key a diary is encrypted with once its user has chosen a password of their own: made from
// the password by a slow, memory-hungry derivation, so that guessing passwords against a stolen
// file costs a fraction of a second and tens of megabytes for every guess. The parameters are
// part of the file format: changing them makes every such diary unreadable.
namespace PasswordKey {

// The password every fresh diary has, whose files keep the built-in key: the login dialog tells
// it to anyone, so a key made from it would protect nothing.
QString initialPassword();

// Blanks around a password are never part of it. Nothing when the derivation's memory cannot be
// had.
std::optional<DatabaseKey> derive(const QString &password, const DatabaseKey::Salt &salt);
// The key for a diary protected by password: the built-in key for the initial password, else
// one derived with a fresh random salt.
std::optional<DatabaseKey> fresh(const QString &password);

// The salt a diary file carries in its first bytes; nothing when the file is shorter.
std::optional<DatabaseKey::Salt> saltOf(const QString &databaseFile);

} // namespace PasswordKey
