#pragma once

#include <QByteArray>
#include <QString>

class QRandomGenerator;

// The diary the benchmarks run on: 100 000 entries with large bodies, filled once and kept
// between runs under $VELLUMINE_BENCH_DIR (or the temporary folder's vellumine-bench), because
// filling 1.6 GB takes a while.
namespace BenchDiary {

inline constexpr int entryCount = 100000;

// In three titles, and in about a third of them.
QString rareWord();
QString commonWord();

QString folder();
QString databasePath();

// An RTF body of the given number of random letters.
QByteArray body(QRandomGenerator &random, int bytes);

// Fills the diary unless it is there already.
void ensure();

} // namespace BenchDiary
