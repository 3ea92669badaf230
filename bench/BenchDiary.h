#pragma once

#include <QByteArray>
#include <QString>

class QRandomGenerator;

// The diary the benchmarks run on, a lifetime's worth: 100 000 entries over 30 years, every
// hundredth holding a picture of about 1 MB, 1 GB of pictures in all. It is filled once and kept
// between runs under $VELLUMINE_BENCH_DIR (or the temporary folder's vellumine-lifetime), because
// filling 2.7 GB takes a while.
namespace BenchDiary {

inline constexpr int entryCount = 100000;

// In three titles, and in about a third of them.
QString rareWord();
QString commonWord();

QString folder();
QString databasePath();

// The same diary under a password of its own, in a program folder of its own inside folder(): the
// login with a password opens it. Made once from a copy of the diary and kept, as the diary is.
QString protectedFolder();
QString protectedDatabasePath();
QString password();

// An RTF body of the given number of random letters.
QByteArray body(QRandomGenerator &random, int bytes);

// Fills the diary unless it is there already.
void ensure();
// Makes the diary under a password unless it is there already.
void ensureProtected();

// Drops the diary file from the system's page cache, as a restart of the computer would.
void evictFromPageCache();

} // namespace BenchDiary
