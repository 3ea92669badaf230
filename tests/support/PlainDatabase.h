#pragma once

#include <QString>

// A plain SQLite file turned into a file with the diary's key and page size. The records are
// copied as they are, so a damaged one stays damaged: the way to make damaged diaries for tests.
bool encryptAsDiary(const QString &plainFile, const QString &target);
