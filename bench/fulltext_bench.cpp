// Times the full-text search and "那年今日" on the lifetime diary as the reader asks for a contents
// page, the index's build, its size against the text it indexes, and what it adds to a save.
#include "bench/BenchDiary.h"
#include "reader/OnThisDay.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "storage/FullText.h"
#include "storage/FullTextIndex.h"
#include "storage/Sqlite.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

QString referenceFolder()
{
    return BenchDiary::folder() + u"/fulltext"_s;
}

// The same diary without its index: a diary from before it, and what a save costs without it.
QString unindexedPath()
{
    return referenceFolder() + u"/unindexed.dbf"_s;
}

// A copy through a backup, which keeps writers out while it copies.
void copyDiary(const QString &source, const QString &target)
{
    QDir().mkpath(referenceFolder());
    QFile::remove(target);
    if (!DiaryMaintenance(source, DatabaseKey::builtIn()).backup(target))
        qFatal("cannot copy the diary");
}

void ensureUnindexed()
{
    BenchDiary::ensure();
    if (QFile::exists(unindexedPath()))
        return;
    const QString making = unindexedPath() + u".making"_s;
    copyDiary(BenchDiary::databasePath(), making);
    Sqlite::Connection connection;
    if (!connection.open(making, DatabaseKey::builtIn(), false)
        || !connection.execute("DROP TABLE entry_words") || !QFile::rename(making, unindexedPath()))
        qFatal("cannot make the diary without its index");
}

// Each made once, its diary made first where it is missing.
DiaryStore &indexedStore()
{
    static DiaryStore diary = [] {
        BenchDiary::ensure();
        return DiaryStore(BenchDiary::databasePath(), DatabaseKey::builtIn());
    }();
    return diary;
}

DiaryStore &unindexedStore()
{
    static DiaryStore diary = [] {
        ensureUnindexed();
        return DiaryStore(unindexedPath(), DatabaseKey::builtIn());
    }();
    return diary;
}

void runList(benchmark::State &state, const EntryList &list)
{
    DiaryStore &store = indexedStore();
    qint64 found = 0;
    for (auto _ : state) {
        const auto lines = store.listEntries(list);
        if (!lines)
            state.SkipWithError("list failed");
        found = lines->size();
    }
    state.counters["lines"] = double(found);
}

// One contents page of the word's entries, newest first, as the reader asks for it.
void BM_FullTextSearch(benchmark::State &state, const QString &word)
{
    runList(state, EntryList::fullText(word, SortOrder::Descending));
}

// The search of the date text and the title over the same diary, for reference.
void BM_TitleSearch(benchmark::State &state, const QString &word)
{
    runList(state, EntryList::search(word, SortOrder::Descending));
}

// "那年今日" on a day with a lunar date that comes on another day each year.
void BM_OnThisDay(benchmark::State &state)
{
    runList(
        state, EntryList::onThisDay(OnThisDay::dayList(QDate(2020, 5, 23)), SortOrder::Descending));
}

void BM_BuildIndex(benchmark::State &state)
{
    ensureUnindexed();
    const QString scratch = referenceFolder() + u"/building.dbf"_s;
    for (auto _ : state) {
        state.PauseTiming();
        copyDiary(unindexedPath(), scratch);
        state.ResumeTiming();
        if (!FullTextIndex::build(scratch, DatabaseKey::builtIn()))
            state.SkipWithError("build failed");
    }
    QFile::remove(scratch);
    state.counters["entries/s"] = benchmark::Counter(
        double(BenchDiary::entryCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

qint64 scalar(Sqlite::Connection &connection, const char *sql)
{
    Sqlite::Statement statement(connection, sql);
    return statement.step() == Sqlite::Statement::Step::Row ? statement.integer(0) : -1;
}

// The index's bytes against the UTF-8 bytes of the text it indexes.
void BM_IndexSize(benchmark::State &state)
{
    BenchDiary::ensure();
    Sqlite::Connection connection;
    if (!connection.open(BenchDiary::databasePath(), DatabaseKey::builtIn(), false))
        qFatal("cannot open the indexed diary");
    qint64 indexBytes = 0;
    qint64 textBytes = 0;
    for (auto _ : state) {
        indexBytes = scalar(connection, "SELECT sum(length(block)) FROM entry_words_segments")
            + scalar(connection, "SELECT sum(length(root)) FROM entry_words_segdir")
            + scalar(connection, "SELECT sum(length(size)) FROM entry_words_docsize");
        textBytes = 0;
        Sqlite::Statement rows(connection, "SELECT rs1, rs2, rs6, rs7 FROM book1");
        while (rows.step() == Sqlite::Statement::Step::Row) {
            textBytes += FullText::bodyText(rows.bytes(0)).toUtf8().size();
            for (int column = 1; column < 4; ++column)
                textBytes += rows.bytes(column).size();
        }
    }
    state.counters["index MB"] = double(indexBytes) / 1e6;
    state.counters["text MB"] = double(textBytes) / 1e6;
    state.counters["index/text"] = double(indexBytes) / double(std::max<qint64>(textBytes, 1));
}

// A save that changes an entry's body: on the indexed diary its words leave the index and come
// back; the same save on the diary without the index is the reference.
void BM_SaveEntry(benchmark::State &state, bool indexed)
{
    DiaryStore &store = indexed ? indexedStore() : unindexedStore();
    const QString key = store.listEntries(EntryList::all(SortOrder::Descending))->at(1).key;
    const EntryRecord entry = **store.findEntry(key);
    for (auto _ : state) {
        if (!store.updateEntry(key, entry))
            state.SkipWithError("save failed");
    }
    state.counters["body KB"] = double(entry.body.size()) / 1e3;
}

} // namespace

BENCHMARK_CAPTURE(BM_FullTextSearch, rare_two_characters, BenchDiary::rareWord())
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FullTextSearch, common_four_characters, u"今天春天"_s)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FullTextSearch, latin_word, u"hello"_s)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FullTextSearch, one_rare_character, u"鲸"_s)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FullTextSearch, two_latin_letters, u"qz"_s)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FullTextSearch, one_latin_letter, u"q"_s)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_TitleSearch, rare_two_characters, BenchDiary::rareWord())
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OnThisDay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SaveEntry, indexed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveEntry, without_index, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexSize)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BuildIndex)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
