// A diary kept daily for ten years (3 650 entries, 100 of them with a picture) made into a book:
// PDF and web pages for its first year and for all ten, against reading the same entries and
// their bodies, which any book must do. Peak memory is measured afresh for each benchmark, so
// one year and ten years can be compared: the book is laid out entry by entry and should need
// no more memory for a longer diary.
#include "bench/BenchDiary.h"
#include "bench/BenchPicture.h"
#include "bench/PeakMemory.h"
#include "book/BookExport.h"
#include "book/EntryDocument.h"
#include "book/HtmlBook.h"
#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "platform/AppPaths.h"
#include "platform/Toolkit.h"
#include "settings/SettingsFile.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int days = 3650;
// 36 for 3650 days; the test below pictures days 18, 54, 90 and so on, the middle of each run of
// 36.
constexpr int pictureEvery = days / 100;
const QDate firstDay(2015, 1, 1);

QString appFolder()
{
    return BenchDiary::folder() + u"/book"_s;
}

// Builds one entry body as RTF: a centred dark red heading "第N天" where day 0 gives N = 1, four
// plain paragraphs in 楷体 on odd days and 宋体 on even ones, and, when picture is not empty, a
// centred picture block after them.
QByteArray body(int day, const QByteArray &picture)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat heading;
    heading.setFontFamilies({ u"黑体"_s });
    heading.setFontPointSize(14);
    heading.setForeground(QColor(0x99, 0x22, 0x22));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(u"第%1天"_s.arg(day + 1), heading);
    QTextCharFormat plain;
    plain.setFontFamilies({ day % 2 ? u"楷体"_s : u"宋体"_s });
    plain.setFontPointSize(11);
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
        cursor.insertBlock(QTextBlockFormat(), plain);
        cursor.insertText(u"早上起来天气很好，出门走了一圈，看见河边的柳树已经发芽。中午和朋友"
                          u"吃饭，聊起小时候的事情，大家都笑了。晚上读了几页书，记下今天。"_s,
            plain);
    }
    if (!picture.isEmpty()) {
        cursor.insertBlock(centred, plain);
        DocumentPicture::insert(cursor, picture);
    }
    return Rtf::write(document);
}

// Made once and kept beside the shared diary, as that one is.
void ensureDiary()
{
    const AppPaths paths(appFolder());
    // An existing file is kept as it is, so changes to days or body take effect only once that
    // database is deleted.
    if (QFile::exists(paths.database()))
        return;
    QDir().mkpath(paths.userFolder());
    DiaryStore store(paths.database(), DatabaseKey::builtIn());
    // Made once from day 0 and shared by every entry without a picture, so those bodies all carry
    // the heading of day 1; only pictured entries get a body of their own.
    const QByteArray plainBody = body(0, {});
    for (int day = 0; day < days; ++day) {
        const QDate date = firstDay.addDays(day);
        const bool pictured = day % pictureEvery == pictureEvery / 2;
        const EntryRecord entry { pictured ? body(day, BenchPicture::picture(480, day)) : plainBody,
            date.toString(u"yyyy年MM月dd日"_s), u"21:30:00"_s, u"晴"_s,
            u"第%1天的日记"_s.arg(day + 1), date.toString(u"yyyyMMdd213000"_s),
            day % 3 ? QString() : u"生活"_s, day % 7 ? u"0"_s : u"1"_s };
        if (!store.insertEntry(entry).ok())
            qFatal("The book diary cannot be filled");
    }
}

// Fields are initialised in declaration order, which the constructor relies on: key before store,
// store before selection, and paths and settings before cover; reordering them would hand a member
// one not yet built.
struct Book
{
    explicit Book(int years)
        : paths(appFolder())
        , settings(paths.settings())
        , store(paths.database(), key)
        , selection(store, scope(years))
        , cover(BookCover::fromSettings(settings, paths))
    { }

    // years = 1 gives 2015-01-01 to 2015-12-31 and years = 10 gives 2015-01-01 to 2024-12-31, both
    // oldest first.
    static BookScope scope(int years)
    {
        BookScope scope;
        scope.kind = BookScope::Kind::DateRange;
        scope.from = firstDay;
        scope.to = firstDay.addYears(years).addDays(-1);
        scope.order = SortOrder::Ascending;
        return scope;
    }

    BookContent content() { return { store, selection, cover, u"……"_s }; }

    AppPaths paths;
    SettingsFile settings;
    DatabaseKey key = DatabaseKey::builtIn();
    DiaryStore store;
    BookSelection selection;
    BookCover cover;
};

void measure(benchmark::State &state, const std::function<double(Book &, const QString &)> &make,
    const char *unitsName)
{
    // range(0) is the year count passed by Arg in the registrations below.
    Book book(int(state.range(0)));
    const QString target = QDir::tempPath() + u"/vellumine-book-bench"_s;
    const qint64 entries = book.selection.count().value();
    double units = 0;
    // The peak is reset before the starting reading so that VmHWM, the process's highest resident
    // size, covers this benchmark only; the last two counters give that peak and its rise over the
    // resident size at the start.
    PeakMemory::reset();
    const qint64 startKb = PeakMemory::statusKilobytes("VmRSS:");
    for (auto _ : state)
        units = make(book, target);
    const qint64 peakKb = PeakMemory::statusKilobytes("VmHWM:");
    state.counters["entries"] = double(entries);
    state.counters[unitsName] = units;
    // With one iteration this rate is units divided by the measured real time.
    state.counters[std::string(unitsName) + "_per_s"]
        = benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["peak_above_start_MB"] = double(peakKb - startKb) / 1024;
}

void removeTarget(const QString &target)
{
    // Both calls, as the PDF target is a file and the HTML target a folder; each clears what an
    // earlier run left at that path.
    QFile::remove(target);
    QDir(target).removeRecursively();
}

void bookPdf(benchmark::State &state)
{
    measure(
        state,
        [](Book &book, const QString &target) {
            removeTarget(target);
            if (!BookExport::writePdf(book.content(), PaperSize::A5, target, {}).ok())
                qFatal("The book was not written");
            QProcess info;
            info.start(u"pdfinfo"_s, { target });
            info.waitForFinished();
            const QString text = QString::fromUtf8(info.readAllStandardOutput());
            // Pages are the number after "Pages:" in pdfinfo's output; if pdfinfo cannot run the
            // text is empty and the count is 0.
            return text.section(u"Pages:"_s, 1).section(u'\n', 0, 0).trimmed().toDouble();
        },
        "pages");
}

void bookHtml(benchmark::State &state)
{
    measure(
        state,
        [](Book &book, const QString &target) {
            removeTarget(target);
            if (!HtmlBook::write(book.content(), target, {}).ok())
                qFatal("The book was not written");
            return double(book.selection.count().value());
        },
        "entries_written");
}

// What every book does at the least: each entry read whole and its body made a document again.
void readEntries(benchmark::State &state)
{
    measure(
        state,
        [](Book &book, const QString &) {
            qint64 read = 0;
            forEachEntry(
                book.content(), {}, [&read](const EntryRecord &entry, const EntrySummary &) {
                    benchmark::DoNotOptimize(EntryDocument::body(entry));
                    ++read;
                    return Done {};
                });
            return double(read);
        },
        "entries_read");
}

} // namespace

// Arg is the number of years, so each benchmark runs once on the first year and once on all ten.
BENCHMARK(readEntries)->Arg(1)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(bookPdf)->Arg(1)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(bookHtml)->Arg(1)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    // Runs without a display unless a platform is already set in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Installed before ensureDiary and the benchmarks build any document.
    Toolkit::installFontSubstitutions();
    ensureDiary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Clears whatever the last benchmark left at the shared target.
    removeTarget(QDir::tempPath() + u"/vellumine-book-bench"_s);
    return 0;
}
