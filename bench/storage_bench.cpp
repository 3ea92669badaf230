// Times the diary's operations on a diary of 100 000 entries with large bodies, each including
// its own connection open and close, as the program runs them.
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int entryCount = 100000;
const QString rareWord = u"鲸落"_s;     // in three titles
const QString commonWord = u"今天"_s;   // in about a third of the titles

QString benchFolder()
{
    const QByteArray fromEnv = qgetenv("VELLUMINE_BENCH_DIR");
    return fromEnv.isEmpty() ? QDir::tempPath() + u"/vellumine-bench"_s : QString::fromLocal8Bit(fromEnv);
}

QString databasePath() { return benchFolder() + u"/user/user.dbf"_s; }

QByteArray body(QRandomGenerator &random, int bytes)
{
    QByteArray text(bytes, ' ');
    for (char &c : text)
        c = char('a' + random.bounded(26));
    return "{\\rtf1\\ansi " + text + "}";
}

QString title(QRandomGenerator &random, int index)
{
    static const QStringList words = {u"春天"_s, u"工作"_s, u"朋友"_s, u"读书"_s, u"旅行"_s,
                                      u"雨"_s,   u"家"_s,   u"学习"_s, u"散步"_s, u"电影"_s};
    QString text = words[random.bounded(words.size())] + words[random.bounded(words.size())];
    if (random.bounded(3) == 0)
        text.prepend(commonWord);
    if (index == 10 || index == 50000 || index == 99000)
        text.append(rareWord);
    return text;
}

// Built once and kept between runs: filling 1.6 GB takes a while.
void ensureDiary()
{
    if (QFile::exists(databasePath()))
        return;
    QDir().mkpath(benchFolder() + u"/user"_s);
    DiaryStore store(databasePath());
    if (!store.readAccount().ok())
        qFatal("cannot create the diary");

    Sqlite::Connection connection;
    if (!connection.open(databasePath(), DatabaseKey::rawHex(), false))
        qFatal("cannot open the diary");
    Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
    QRandomGenerator random(2007);
    const QStringList categories = {QString(), u"生活"_s, u"工作"_s, u"学习"_s};
    QDateTime moment(QDate(1990, 1, 1), QTime(8, 0));
    for (int i = 0; i < entryCount; ++i) {
        moment = moment.addSecs(3600 * 3 + random.bounded(3600));
        const int size = i % 100 == 99 ? (1 << 20) : 2048 + random.bounded(8192);
        Sqlite::Statement insert(connection,
                                 "INSERT INTO book1 (rs1, rs2, rs3, rs6, rs7, rs8, rs9, rs10) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insert.bind(1, body(random, size))
            .bind(2, moment.toString(u"yyyy年MM月dd日"_s))
            .bind(3, moment.toString(u"HH:mm:ss"_s))
            .bind(4, u"晴"_s)
            .bind(5, title(random, i))
            .bind(6, moment.toString(u"yyyyMMddHHmmss"_s))
            .bind(7, categories[random.bounded(categories.size())])
            .bind(8, random.bounded(10) == 0 ? u"1"_s : u"0"_s);
        if (!insert.run())
            qFatal("insert failed");
    }
    if (!transaction.commit())
        qFatal("commit failed");
}

DiaryStore &store()
{
    static DiaryStore diary(databasePath());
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
    EntryList list{kind, value, order, page};
    runList(state, list);
}

void BM_OpenQueryClose(benchmark::State &state)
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

void BM_InsertLargeEntry(benchmark::State &state)
{
    QRandomGenerator random(1);
    EntryRecord entry{body(random, 1 << 20), u"2030年01月01日"_s, u"00:00:00"_s, u"晴"_s,
                      u"大的"_s, u"20300101000000"_s, QString(), u"0"_s};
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
VELLUMINE_LIST(search_rare, EntryList::Kind::Search, rareWord, 1);
VELLUMINE_LIST(search_common, EntryList::Kind::Search, commonWord, 1);
BENCHMARK(BM_OpenQueryClose)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindEntry)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_InsertLargeEntry)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    ensureDiary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
