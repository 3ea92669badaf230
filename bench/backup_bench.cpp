// The automatic backups on a copy of the shared benchmark diary (2.7 GB, mostly pictures):
//  - a year of daily backups on a clock of its own, one entry changed each day, the history
//    pruned as the program prunes it: the space the backups take, and what each backup costs;
//  - the time the interface thread spends on a backup that a save starts, and the longest the
//    event loop stands still meanwhile, against the same loop with nothing to do.
// VELLUMINE_BACKUP_DAYS sets the days of the simulated year (365).
#include "app/AppContext.h"
#include "app/AutoBackup.h"
#include "bench/AbortingPrompter.h"
#include "bench/BenchDiary.h"
#include "bench/QuietSeams.h"
#include "platform/Clock.h"
#include "storage/BackupStore.h"
#include "storage/DiaryStore.h"
#include "storage/FullTextIndex.h"
#include "storage/Sqlite.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

QString workFolder()
{
    return BenchDiary::folder() + u"/backups-bench"_s;
}

QString copyFile()
{
    return workFolder() + u"/user/user.dbf"_s;
}

QString backupFolder()
{
    return workFolder() + u"/user/backups"_s;
}

// Days to come: files written now are then older than the day a backup in the making is given.
QDateTime firstDay()
{
    static const QDateTime first = QDateTime::currentDateTime().addDays(2);
    return first;
}

double threadSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1 << 20);
}

// The key of an entry drawn at random.
QString someEntry(QRandomGenerator &random)
{
    Sqlite::Connection diary;
    if (!diary.open(copyFile(), DatabaseKey::builtIn(), false))
        qFatal("cannot open the diary");
    // A row a change moved is missed, and another drawn.
    Sqlite::Statement pick(diary, "SELECT rs8 FROM book1 WHERE rowid = ?1");
    for (int draws = 0;
         pick.reset().bind(1, qint64(1 + random.bounded(BenchDiary::entryCount))).step()
         != Sqlite::Statement::Step::Row;
         ++draws) {
        if (draws > 1000)
            qFatal("cannot read an entry of the diary");
    }
    return pick.text(0);
}

// One entry's body changed, as a day's writing changes the diary.
void changeOneEntry(DiaryStore &store, QRandomGenerator &random)
{
    const auto found = store.findEntry(someEntry(random));
    if (!found || !*found)
        qFatal("cannot read an entry of the diary");
    EntryRecord entry = **found;
    entry.body = BenchDiary::body(random, 1500 + int(random.bounded(2000)));
    if (const StoreResult<bool> changed = store.updateEntry(entry.key, entry); !changed)
        qFatal("%s", qPrintable(changed.error().text()));
}

void BM_YearOfDailyBackups(benchmark::State &state)
{
    const int days = qEnvironmentVariableIsSet("VELLUMINE_BACKUP_DAYS")
        ? qEnvironmentVariableIntValue("VELLUMINE_BACKUP_DAYS")
        : 365;
    const BackupStore backups(backupFolder());
    DiaryStore store(copyFile(), DatabaseKey::builtIn());
    // Saves keep the full-text index, which the shared diary is left without: its first login
    // builds it.
    if (!FullTextIndex::build(copyFile(), DatabaseKey::builtIn(), {}))
        qFatal("cannot index the diary");
    QRandomGenerator random(20261213);
    qint64 firstBackup = 0;
    double wall = 0;
    double processor = 0;
    for (auto _ : state) {
        for (int day = 0; day < days; ++day) {
            changeOneEntry(store, random);
            const QDateTime now = firstDay().addDays(day);
            QElapsedTimer elapsed;
            elapsed.start();
            const double before = threadSeconds();
            const StoreResult<BackupStore::Backup> taken
                = backups.take(copyFile(), DatabaseKey::builtIn(), now);
            if (!taken) {
                state.SkipWithError(qPrintable(taken.error().text()));
                return;
            }
            backups.prune(now);
            processor += threadSeconds() - before;
            wall += double(elapsed.nsecsElapsed()) / 1e9;
            if (day == 0)
                firstBackup = backups.bytesOnDisk();
            // A year takes a while: where it has come.
            if (day % 30 == 0)
                qInfo("day %d: %.1f MB of backups, %.1f s a backup", day,
                    megabytes(backups.bytesOnDisk()), wall / (day + 1));
        }
    }
    const qint64 diary = QFileInfo(copyFile()).size();
    const qint64 all = backups.bytesOnDisk();
    state.counters["days"] = days;
    state.counters["kept"] = double(backups.list().size());
    state.counters["diary_MB"] = megabytes(diary);
    state.counters["backups_MB"] = megabytes(all);
    state.counters["first_MB"] = megabytes(firstBackup);
    state.counters["added_per_day_KB"]
        = days > 1 ? double(all - firstBackup) / 1024 / (days - 1) : 0;
    state.counters["backups_per_diary"] = double(all) / double(diary);
    state.counters["wall_s_per_backup"] = wall / days;
    state.counters["cpu_s_per_backup"] = processor / days;
}

class DayClock final : public Clock
{
public:
    QDateTime now() const override { return moment; }
    QDateTime moment;
};

// The event loop's turns, asked for every millisecond: the longest wait between two.
class Stalls
{
public:
    Stalls()
    {
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { turn(); });
        m_ticks.start(1);
        m_clock.start();
    }
    double longestMs()
    {
        turn();
        return double(m_longest) / 1e6;
    }

private:
    void turn()
    {
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        m_last = m_clock.nsecsElapsed();
    }

    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs the backup a save starts on the next day, and waits for its end in the event loop.
void backUpNextDay(AppContext &context, DayClock &clock)
{
    static int day = 400;
    clock.moment = firstDay().addDays(day++);
    context.autoBackup().diaryChanged();
    while (context.autoBackup().isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Each round backs up twice: once with the loop to itself, for the processor time the interface
// thread spends on the backup, and once with a timer asking for the loop every millisecond, for
// the longest it stands still; the same timer on a loop with nothing to do, as long, is the
// reference.
void BM_InterfaceThreadPerBackup(benchmark::State &state)
{
    AbortingPrompter prompter;
    NoSecrets secrets;
    DayClock clock;
    Silence sound;
    AppContext context(AppPaths(workFolder()), prompter, secrets, clock, sound);
    // Told once that the backups share the diary's disk: the prompter would stop the run.
    context.settings().write(u"自动备份"_s, u"同盘已提醒"_s, u"True"_s);
    context.openDiary(DatabaseKey::builtIn());
    double interfaceCpu = 0;
    double longest = 0;
    double idleLongest = 0;
    for (auto _ : state) {
        const double before = threadSeconds();
        backUpNextDay(context, clock);
        interfaceCpu += threadSeconds() - before;

        QElapsedTimer elapsed;
        elapsed.start();
        {
            Stalls stalls;
            backUpNextDay(context, clock);
            longest = std::max(longest, stalls.longestMs());
        }
        const qint64 busy = elapsed.elapsed();
        state.PauseTiming();
        {
            Stalls idle;
            QEventLoop wait;
            QTimer::singleShot(busy, &wait, &QEventLoop::quit);
            wait.exec();
            idleLongest = std::max(idleLongest, idle.longestMs());
        }
        state.ResumeTiming();
    }
    state.counters["interface_cpu_ms_per_backup"]
        = interfaceCpu * 1000 / double(state.iterations());
    state.counters["longest_stall_ms"] = longest;
    state.counters["idle_longest_stall_ms"] = idleLongest;
}

} // namespace

BENCHMARK(BM_YearOfDailyBackups)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_InterfaceThreadPerBackup)->Unit(benchmark::kSecond)->Iterations(5)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BenchDiary::ensure();
    QDir(workFolder()).removeRecursively();
    QDir().mkpath(backupFolder());
    std::filesystem::copy_file(QFile::encodeName(BenchDiary::databasePath()).toStdString(),
        QFile::encodeName(copyFile()).toStdString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(workFolder()).removeRecursively();
}
