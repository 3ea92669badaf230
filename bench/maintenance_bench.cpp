// Times backup, restore and compaction of the shared benchmark diary (2.7 GB), one run each
// unless repetitions are asked for, on copies in a folder of their own, removed at the end: the
// shared diary is only read.
#include "bench/BenchDiary.h"
#include "storage/DiaryMaintenance.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QString workFolder()
{
    return BenchDiary::folder() + u"/maintenance"_s;
}

QString backupFile()
{
    return workFolder() + u"/日记 备份.mybak"_s;
}

DiaryMaintenance copyOfDiary()
{
    return DiaryMaintenance(workFolder() + u"/user/user.dbf"_s, DatabaseKey::builtIn());
}

void run(
    benchmark::State &state, const std::function<StoreStatus()> &work, const QString &measuredFile)
{
    for (auto _ : state) {
        const StoreStatus done = work();
        if (!done)
            state.SkipWithError(qPrintable(done.error().text()));
    }
    const qint64 bytes = QFileInfo(measuredFile).size();
    state.SetBytesProcessed(bytes);
    state.counters[u"MB"_s.toStdString()] = double(bytes) / (1 << 20);
}

void BM_Backup(benchmark::State &state)
{
    const DiaryMaintenance shared(BenchDiary::databasePath(), DatabaseKey::builtIn());
    run(
        state, [&] { return shared.backup(backupFile()); }, backupFile());
}

void BM_Restore(benchmark::State &state)
{
    run(
        state, [] { return copyOfDiary().restore(backupFile(), DatabaseKey::builtIn()); },
        backupFile());
}

void BM_Compact(benchmark::State &state)
{
    const QString diary = workFolder() + u"/user/user.dbf"_s;
    const qint64 before = QFileInfo(diary).size();
    run(
        state, [] { return copyOfDiary().compact(); }, diary);
    state.counters[u"MB_before"_s.toStdString()] = double(before) / (1 << 20);
}

} // namespace

BENCHMARK(BM_Backup)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Restore)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Compact)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    BenchDiary::ensure();
    QDir().mkpath(workFolder() + u"/user"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(workFolder()).removeRecursively();
}
