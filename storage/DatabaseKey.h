#pragma once

#include <QByteArray>

namespace DatabaseKey {

// The diary file's 256-bit raw key as 64 hex digits. It is computed byte by byte when needed and
// never stored as one text, so it does not stand in the program's binary. Changing it makes every
// existing diary unreadable.
QByteArray rawHex();

} // namespace DatabaseKey
