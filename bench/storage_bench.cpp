// Times the diary's operations on a diary of 100 000 entries with large bodies, each in its own
// transaction on the store's shared connection, as the program runs them.
#include "bench/BenchDiary.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace {

using BenchDiary::entryCount;

DiaryStore &store()
{
    static DiaryStore diary(BenchDiary::databasePath(), DatabaseKey::builtIn());
    return diary;
}

void runList(benchmark::State &state, const EntryList &list)
{
    for (auto _ : state) {
        const auto lines = store().listEntries(list);
        if (!lines.ok())
            state.SkipWithError("list failed");
        benchmark::DoNotOptimize(lines);
    }
}

void BM_List(benchmark::State &state, EntryList::Kind kind, const QString &value, int page)
{
    const SortOrder order = state.range(0) == 1 ? SortOrder::Ascending : SortOrder::Descending;
    EntryList list { kind, value, order, page };
    runList(state, list);
}

// A one-row query on the connection the operations share: what every operation pays besides its
// own work (a transaction, a statement, the check that the file is still the same).
void BM_SingleRowQuery(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(store().readAccount());
}

void BM_FindEntry(benchmark::State &state)
{
    const QString key = store().listEntries(EntryList::all(SortOrder::Descending))->at(3).key;
    for (auto _ : state)
        benchmark::DoNotOptimize(store().findEntry(key));
}

// Every entry's line, oldest first, as a book reads them: by contents pages counted from the
// head (LIMIT and OFFSET, as the book did), or walked on from where each page ended. Argument 0
// is the whole diary; a year, only the entries of 2010 (a walk from its first key, where the
// pages of a date range were filtered from the whole diary's).
void BM_WalkByContentsPages(benchmark::State &state)
{
    qint64 entries = 0;
    for (auto _ : state) {
        entries = 0;
        for (EntryList page = EntryList::all(SortOrder::Ascending);; ++page.page) {
            const auto lines = store().listEntries(page);
            if (!lines) {
                state.SkipWithError("list failed");
                return;
            }
            entries += lines->size();
            if (lines->size() < contentsPageSize)
                break;
        }
    }
    state.counters["entries"] = double(entries);
    state.counters["entries_per_s"]
        = benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WalkOnFromLastPage(benchmark::State &state)
{
    qint64 entries = 0;
    for (auto _ : state) {
        entries = 0;
        EntryWalk walk;
        walk.order = SortOrder::Ascending;
        // No year 0: the whole diary.
        walk.from = QDate(int(state.range(0)), 1, 1);
        walk.to = walk.from.isValid() ? QDate(walk.from.year(), 12, 31) : QDate();
        for (;;) {
            const auto lines = store().walkEntries(walk, 200);
            if (!lines) {
                state.SkipWithError("walk failed");
                return;
            }
            entries += lines->size();
            if (lines->size() < 200)
                break;
        }
    }
    state.counters["entries"] = double(entries);
    state.counters["entries_per_s"]
        = benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_InsertLargeEntry(benchmark::State &state)
{
    QRandomGenerator random(1);
    EntryRecord entry { BenchDiary::body(random, 1 << 20), u"2030年01月01日"_s, u"00:00:00"_s,
        u"晴"_s, u"大的"_s, u"20300101000000"_s, QString(), u"0"_s };
    for (auto _ : state) {
        if (!store().insertEntry(entry).ok())
            state.SkipWithError("insert failed");
        state.PauseTiming();
        store().deleteEntry(entry.key);
        state.ResumeTiming();
    }
}

} // namespace

#define VELLUMINE_LIST(name, kind, value, page)                                                    \
    BENCHMARK_CAPTURE(BM_List, name, kind, value, page)                                            \
        ->ArgName("order")                                                                         \
        ->Arg(1)                                                                                   \
        ->Arg(2)                                                                                   \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

VELLUMINE_LIST(frequent, EntryList::Kind::Frequent, QString(), 1);
VELLUMINE_LIST(all, EntryList::Kind::All, QString(), 1);
VELLUMINE_LIST(uncategorised, EntryList::Kind::Uncategorised, QString(), 1);
VELLUMINE_LIST(category, EntryList::Kind::Category, u"工作"_s, 1);
VELLUMINE_LIST(all_last_page, EntryList::Kind::All, QString(), entryCount / contentsPageSize);
VELLUMINE_LIST(search_rare, EntryList::Kind::Search, BenchDiary::rareWord(), 1);
VELLUMINE_LIST(search_common, EntryList::Kind::Search, BenchDiary::commonWord(), 1);
// In the dates of a year long past, none of them among the newest entries: a word with digits
// walks the key index.
VELLUMINE_LIST(search_year, EntryList::Kind::Search, u"2001年"_s, 1);
BENCHMARK(BM_WalkByContentsPages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WalkOnFromLastPage)->Arg(0)->Arg(2010)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_SingleRowQuery)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FindEntry)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_InsertLargeEntry)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    BenchDiary::ensure();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
