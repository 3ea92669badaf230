#pragma once

#include "storage/DatabaseKey.h"

#include <QString>

#include <optional>

// A diary's own key written as a code a person can copy by hand and type back, to open the diary
// when its password is forgotten. The code is the key itself: nothing else is stored anywhere,
// and a change of password, which puts the diary under a new key, makes a new code.
//
// The 32 bytes of the key and a CRC-16 of them (polynomial 0x1021, initial value 0xFFFF) are
// written most significant bit first in Crockford's base32 (the digits and the capitals but I, L,
// O and U), 55 characters with three zero bits at the end, in 11 groups of 5 joined by '-'. The
// check catches every changed character and every pair of neighbours swapped.
namespace RecoveryKey {

// The code of a key made from a password; a key built into the program has none worth the name.
QString code(const DatabaseKey &key);

enum class Reading {
    // A code rightly copied.
    Valid,
    // Meant as a code, but one that was not copied rightly: a character changed, missed or added.
    Mistyped,
    // Not meant as a code at all, as a password.
    NotACode,
};
// Case, blanks and dashes are no part of the code, and O, I and L are read as 0, 1 and 1.
Reading read(const QString &typed);
// What the user is told of a code that is not Valid.
QString miscopied();

// The key typed stands for, on a file whose first bytes are salt; nothing unless it is Valid.
std::optional<DatabaseKey> key(const QString &typed, const DatabaseKey::Salt &salt);

} // namespace RecoveryKey
