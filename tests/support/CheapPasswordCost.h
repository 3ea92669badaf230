#pragma once

#include "storage/PasswordKey.h"

// The least work and memory the key derivation takes: keys in microseconds instead of a quarter
// of a second, for tests whose diaries are opened by nobody but themselves.
inline PasswordKey::Cost cheapPasswordCost()
{
    return { 1, 8, 1 };
}
