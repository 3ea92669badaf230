#pragma once

#include "storage/DatabaseKey.h"

#include <QString>

#include <optional>

// The key a diary is encrypted with once its user has chosen a password of their own: made from
// the password by a slow, memory-hungry derivation, so that guessing passwords against a stolen
// file costs a fraction of a second and tens of megabytes for every guess.
namespace PasswordKey {

// How much work and memory the derivation takes. The file does not record it: a diary opens only
// with the cost its key was made with, and every diary the program makes has the shipped one.
struct Cost
{
    quint32 passes;
    quint32 memoryKiB;
    quint32 lanes;

    // Part of the file format: changing it makes every diary with a password unreadable.
    static Cost shipped();
};

// The password every fresh diary has, whose files keep the built-in key: the login dialog tells
// it to anyone, so a key made from it would protect nothing.
QString initialPassword();

// Blanks around a password are never part of it. Nothing when the derivation's memory cannot be
// had.
std::optional<DatabaseKey> derive(
    const QString &password, const DatabaseKey::Salt &salt, const Cost &cost = Cost::shipped());
// The key for a diary protected by password: the built-in key for the initial password, else
// one derived with a fresh random salt.
std::optional<DatabaseKey> fresh(const QString &password, const Cost &cost = Cost::shipped());

// The salt a diary file carries in its first bytes; nothing when the file is shorter.
std::optional<DatabaseKey::Salt> saltOf(const QString &databaseFile);

} // namespace PasswordKey
