// Importing a diary kept as daily Markdown files, 2 000 and 20 000 days of it, every hundredth day
// with a picture; exporting the diaries that made, and the shared lifetime diary of 100 000
// entries (filled the first time it is needed, which takes a while). Entries per second, and the
// peak of resident memory above where each started: an export goes entry by entry and should need
// no more memory for a longer diary; an import holds its source's entries, not their bodies made
// into RTF.
#include "bench/BenchDiary.h"
#include "bench/BenchPicture.h"
#include "bench/PeakMemory.h"
#include "platform/Toolkit.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "transfer/DiaryExport.h"
#include "transfer/DiaryImport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pictureEvery = 100;

QString workFolder()
{
    return QDir::tempPath() + u"/vellumine-transfer-bench"_s;
}

ImportBatch source(int days)
{
    const QString picture = workFolder() + u"/photo.png"_s;
    QDir().mkpath(workFolder());
    if (QFile file(picture); !file.exists() && file.open(QIODevice::WriteOnly))
        file.write(BenchPicture::picture(480, 1));
    ImportBatch batch;
    for (int day = 0; day < days; ++day) {
        ImportedEntry entry;
        entry.date = QDate(1980, 1, 1).addDays(day);
        entry.time = QTime(21, 30);
        entry.format = ImportedEntry::Text::Markdown;
        entry.body = u"# 第%1天\n\n早上起来天气很好，出门走了一圈，看见河边的柳树已经**发芽**。"
                     u"中午和朋友吃饭，聊起小时候的事情，大家都笑了。\n\n- 读书\n- 散步\n\n"
                     u"晚上读了几页书，*记下*今天。"_s.arg(day + 1);
        if (day % pictureEvery == pictureEvery / 2) {
            entry.body += u"\n\n![](photo.png)"_s;
            entry.pictures.insert(u"photo.png"_s, picture);
        }
        entry.categories = { day % 3 ? u"读书"_s : u"生活"_s };
        entry.origin = QString::number(day);
        batch.entries.append(entry);
    }
    return batch;
}

QString importedDiary(int days)
{
    return workFolder() + u"/imported-%1/user.dbf"_s.arg(days);
}

void importInto(const QString &database, const ImportBatch &batch)
{
    QFile::remove(database);
    QDir().mkpath(QFileInfo(database).path());
    const DatabaseKey key = DatabaseKey::builtIn();
    DiaryStore store(database, key);
    DiaryImport import(batch, QFont(u"宋体"_s, 9));
    std::atomic<bool> cancelled { false };
    const StoreResult<ImportReport> report = import.write(store, {}, cancelled);
    if (!report || report->imported != batch.entries.size())
        qFatal("The import did not bring every entry in");
}

void count(benchmark::State &state, qint64 entries, qint64 startKb)
{
    const qint64 peakKb = PeakMemory::statusKilobytes("VmHWM:");
    state.counters["entries"] = double(entries);
    state.counters["entries_per_s"]
        = benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_above_start_MB"] = double(peakKb - startKb) / 1024;
}

void importEntries(benchmark::State &state)
{
    const ImportBatch batch = source(int(state.range(0)));
    PeakMemory::reset();
    const qint64 startKb = PeakMemory::statusKilobytes("VmRSS:");
    for (auto _ : state)
        importInto(importedDiary(int(state.range(0))), batch);
    count(state, batch.entries.size(), startKb);
}

void exportFrom(benchmark::State &state, const QString &database)
{
    const QString target = workFolder() + u"/export"_s;
    const DatabaseKey key = DatabaseKey::builtIn();
    DiaryStore store(database, key);
    std::atomic<bool> cancelled { false };
    qint64 entries = 0;
    PeakMemory::reset();
    const qint64 startKb = PeakMemory::statusKilobytes("VmRSS:");
    for (auto _ : state) {
        QDir(target).removeRecursively();
        const StoreResult<qint64> written = DiaryExport::write(store, target, {}, cancelled);
        if (!written)
            qFatal("The export failed");
        entries = *written;
    }
    count(state, entries, startKb);
    QDir(target).removeRecursively();
}

void exportEntries(benchmark::State &state)
{
    const int days = int(state.range(0));
    if (!QFile::exists(importedDiary(days)))
        importInto(importedDiary(days), source(days));
    exportFrom(state, importedDiary(days));
}

void exportLifetime(benchmark::State &state)
{
    BenchDiary::ensure();
    exportFrom(state, BenchDiary::databasePath());
}

} // namespace

BENCHMARK(importEntries)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(exportEntries)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(exportLifetime)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    // Documents need a GUI application for their fonts; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    Toolkit::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(workFolder()).removeRecursively();
    return 0;
}
