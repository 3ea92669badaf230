// Times backup, restore, compaction and re-encryption of the shared benchmark diary (2.7 GB),
// one run each unless repetitions are asked for, on copies in a folder of their own, removed at
// the end: the shared diary is only read. A plain copy of a file as large tells what the disk
// alone costs in the same run.
#include "bench/BenchDiary.h"
#include "storage/DiaryMaintenance.h"
#include "storage/PasswordKey.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <unistd.h>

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

QString copyFile()
{
    return workFolder() + u"/user/user.dbf"_s;
}

DiaryMaintenance copyOfDiary()
{
    return DiaryMaintenance(copyFile(), DatabaseKey::builtIn());
}

DatabaseKey keyOf(const QString &password)
{
    const std::optional<DatabaseKey> key = PasswordKey::fresh(password);
    if (!key)
        qFatal("no memory for the derivation");
    return *key;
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
    const qint64 before = QFileInfo(copyFile()).size();
    run(
        state, [] { return copyOfDiary().compact(); }, copyFile());
    state.counters[u"MB_before"_s.toStdString()] = double(before) / (1 << 20);
}

// The backup put in the copy's place as the system copies files, and on the disk, as re-encryption
// leaves its file: the copy is a diary with the built-in key again.
StoreStatus copyBackupPlainly()
{
    std::error_code failed;
    std::filesystem::copy_file(QFile::encodeName(backupFile()).toStdString(),
        QFile::encodeName(copyFile()).toStdString(),
        std::filesystem::copy_options::overwrite_existing, failed);
    QFile copy(copyFile());
    if (failed || !copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0)
        return StoreError { StoreError::Kind::Failed, copyFile(),
            QString::fromStdString(failed.message()) };
    return Done {};
}

void BM_FileCopy(benchmark::State &state)
{
    run(state, copyBackupPlainly, copyFile());
}

// Each run re-encrypts the copy with the key of another password: the first sets a password on
// it, the later ones change it. The keys are made beforehand, as a password change makes its key
// before the re-encryption starts.
void BM_Reencrypt(benchmark::State &state)
{
    static const DatabaseKey first = keyOf(u"甲子"_s);
    static const DatabaseKey second = keyOf(u"乙丑"_s);
    static DatabaseKey current = DatabaseKey::builtIn();
    const DatabaseKey &next = current.sameAs(first) ? second : first;
    run(
        state, [&] { return DiaryMaintenance(copyFile(), current).reencrypt(next); }, copyFile());
    if (!state.error_occurred())
        current = next;
}

} // namespace

BENCHMARK(BM_Backup)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Restore)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Compact)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FileCopy)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Reencrypt)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    BenchDiary::ensure();
    QDir().mkpath(workFolder() + u"/user"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(workFolder()).removeRecursively();
}
