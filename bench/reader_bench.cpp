// Times the reader on the 100 000-entry diary with a 2 MB picture entry at the head of its first
// list, a page of text after it and another picture entry after that: opening it until its first
// entry is painted, and turning from a picture, onto the next picture and back onto the first,
// each until the new entry is painted; and reports the resident memory of the process with the
// reader open, and while it pages on through thousands of entries. Beside them, the page body
// showing an entry of a megabyte with no break opportunity, against a megabyte of sentences, until
// it is laid out to its end and painted; the page body painted again over an opaque picture
// and a translucent one, as scrolling paints it; and 日历 turned to the next month, and its year
// at a glance to the next year, until they are painted.
#include "appearance/ClickableLabel.h"
#include "bench/AbortingPrompter.h"
#include "bench/BenchDiary.h"
#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/LongText.h"
#include "bench/PaintWatcher.h"
#include "format/Rtf.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/RichTextBox.h"
#include "platform/SoundModulePlayer.h"
#include "reader/CalendarPage.h"
#include "reader/ReaderWindow.h"
#include "reader/YearPage.h"
#include "settings/SettingsFile.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextBlock>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Newer than every entry of the diary and marked 常用: the first three entries the reader shows
// when the order is descending.
const QString pictureKey = u"20991231235959"_s;
const QString textKey = u"20991231235958"_s;
const QString nextPictureKey = u"20991231235957"_s;

struct Bench
{
    AppPaths paths { BenchDiary::folder() };
    SettingsFile settings { paths.settings() };
    DiaryStore store { BenchDiary::databasePath(), DatabaseKey::builtIn() };
    AbortingPrompter prompter;
    SoundModulePlayer sound { QStringLiteral(VELLUMINE_SOUND_MODULE) };
    SystemClock clock;

    std::unique_ptr<ReaderWindow> openReader()
    {
        auto reader = std::make_unique<ReaderWindow>(ReaderServices {
            paths, settings, store, prompter, sound, clock, SortOrder::Descending });
        PaintWatcher watcher { reader->pageBody().viewport() };
        reader->show();
        watcher.wait();
        return reader;
    }
};

// Let go before the application ends: Qt's sound cache is gone by the time statics are destroyed.
std::unique_ptr<Bench> shared;

Bench &bench()
{
    if (!shared)
        shared = std::make_unique<Bench>();
    return *shared;
}

void addEntry(const QByteArray &body, const QString &key, const QString &time)
{
    const EntryRecord entry { body, u"2099年12月31日"_s, time, u"晴"_s, u"大图"_s, key, QString(),
        u"1"_s };
    if (!bench().store.insertEntry(entry).ok())
        qFatal("cannot add an entry");
}

// Taken out again after the run, and before it in case an earlier run was cut short, so that the
// shared diary stays as the storage benchmark expects it.
void removeAddedEntries()
{
    for (const QString &key : { pictureKey, textKey, nextPictureKey }) {
        while (bench().store.deleteEntry(key).value()) { }
    }
}

void addEntries()
{
    removeAddedEntries();
    RichTextBox editor;
    editor.setPlainText(u"一张大图：\n"_s);
    editor.moveCursor(QTextCursor::End);
    const QByteArray picture = BenchPicture::twoMegabytePicture();
    if (!editor.insertPicture(picture))
        qFatal("the picture was refused");
    const QByteArray pictureBody = editor.rtf();
    addEntry(pictureBody, pictureKey, u"23:59:59"_s);
    addEntry(pictureBody, nextPictureKey, u"23:59:57"_s);
    editor.setPlainText(u"今天天气很好，我们去公园散步，看见湖边的柳树发芽了。\n"_s.repeated(200));
    addEntry(editor.rtf(), textKey, u"23:59:58"_s);
    qInfo("picture %lld bytes, its entry's body %lld bytes", qint64(picture.size()),
        qint64(pictureBody.size()));
}

void BM_OpenReaderShowFirstEntry(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<ReaderWindow> reader = bench().openReader();
        state.PauseTiming();
        if (reader->markedEntryKey() != pictureKey)
            state.SkipWithError("the picture entry is not shown first");
        reader.reset();
        state.ResumeTiming();
    }
}

// Until the widget is painted after the command.
void clickAndPaint(QWidget &painted, ClickableLabel &command)
{
    PaintWatcher watcher { &painted };
    command.click();
    watcher.wait();
}

// Until the page body is painted with the entry turned to.
void turnAndPaint(ReaderWindow &reader, ClickableLabel &command)
{
    clickAndPaint(*reader.pageBody().viewport(), command);
}

// From the page of text after the first picture, or from that picture when fromPicture, to the
// entry the command turns to; the way back is not timed.
void turn(benchmark::State &state, const QString &command, const QString &back, bool fromPicture)
{
    std::unique_ptr<ReaderWindow> reader = bench().openReader();
    auto *forth = reader->findChild<ClickableLabel *>(command);
    auto *backwards = reader->findChild<ClickableLabel *>(back);
    if (!fromPicture)
        turnAndPaint(*reader, *reader->findChild<ClickableLabel *>(u"Label11"_s));
    for (auto _ : state) {
        turnAndPaint(*reader, *forth);
        state.PauseTiming();
        turnAndPaint(*reader, *backwards);
        state.ResumeTiming();
    }
}

// From the first picture entry to the page of text after it.
void BM_NextEntryFromPicture(benchmark::State &state)
{
    turn(state, u"Label11"_s, u"Label10"_s, true);
}

// From the page of text on to the next picture entry.
void BM_NextEntryOntoPicture(benchmark::State &state)
{
    turn(state, u"Label11"_s, u"Label10"_s, false);
}

// From the page of text back onto the first picture entry.
void BM_PreviousEntryOntoPicture(benchmark::State &state)
{
    turn(state, u"Label10"_s, u"Label11"_s, false);
}

// 日历 turned from March to April 2010, a month of some 280 entries, from the click until the
// month is painted: its days counted in the key index and each one's lunar day, solar term and
// festival worked out. The way back is not timed.
void BM_TurnCalendarMonth(benchmark::State &state)
{
    std::unique_ptr<ReaderWindow> reader = bench().openReader();
    auto *page = reader->findChild<CalendarPage *>();
    reader->findChild<ClickableLabel *>(u"calendarOpen"_s)->click();
    page->showMonth(2010, 3);
    auto *next = reader->findChild<ClickableLabel *>(u"calendarNextMonth"_s);
    auto *previous = reader->findChild<ClickableLabel *>(u"calendarPreviousMonth"_s);
    for (auto _ : state) {
        clickAndPaint(*page, *next);
        state.PauseTiming();
        clickAndPaint(*page, *previous);
        state.ResumeTiming();
    }
    if (page->year() != 2010 || page->month() != 3)
        state.SkipWithError("the calendar did not turn back");
}

// The year at a glance turned from 2010 to 2011, some 3 400 entries each, from the click until it
// is painted: the year's days counted in the key index, its months' characters summed from the
// entries' sizes. The way back is not timed.
void BM_TurnCalendarYear(benchmark::State &state)
{
    std::unique_ptr<ReaderWindow> reader = bench().openReader();
    reader->findChild<ClickableLabel *>(u"calendarOpen"_s)->click();
    reader->findChild<ClickableLabel *>(u"calendarYear"_s)->click();
    auto *page = reader->findChild<YearPage *>();
    page->showYear(2010);
    auto *next = reader->findChild<ClickableLabel *>(u"yearNext"_s);
    auto *previous = reader->findChild<ClickableLabel *>(u"yearPrevious"_s);
    for (auto _ : state) {
        clickAndPaint(*page, *next);
        state.PauseTiming();
        clickAndPaint(*page, *previous);
        state.ResumeTiming();
    }
    if (page->year() != 2010 || page->figures().entries == 0 || page->figures().characters == 0)
        state.SkipWithError(
            "the year at a glance did not turn back, or shows no entries or no characters");
}

// What showing an entry does to the page body once the entry is read, as far as the body's last
// line, which the body otherwise lays out only as it is shown.
void BM_ShowLongEntry(benchmark::State &state, LongText::Kind kind)
{
    QTextDocument entry;
    entry.setPlainText(LongText::of(kind, state.range(0)));
    const QByteArray rtf = Rtf::write(entry);
    std::unique_ptr<ReaderWindow> reader = bench().openReader();
    RichTextBox &body = reader->pageBody();
    int lines = 0;
    for (auto _ : state) {
        body.setRtf(rtf);
        body.document()->documentLayout()->blockBoundingRect(body.document()->lastBlock());
        waitForRepaint(*body.viewport());
        state.PauseTiming();
        lines = body.document()->firstBlock().layout()->lineCount();
        body.setRtf({});
        waitForRepaint(*body.viewport());
        state.ResumeTiming();
    }
    state.counters[u"first_paragraph_lines"_s.toStdString()] = lines;
}

// The page body painted again with a picture filling it, as each step of a scroll paints it: an
// opaque picture, and one with an alpha channel.
void BM_RepaintPicture(benchmark::State &state, bool translucent)
{
    RichTextBox editor;
    if (!editor.insertPicture(BenchPicture::picture(600, 7, translucent)))
        qFatal("the picture was refused");
    std::unique_ptr<ReaderWindow> reader = bench().openReader();
    RichTextBox &body = reader->pageBody();
    body.setRtf(editor.rtf());
    waitForRepaint(*body.viewport());
    for (auto _ : state)
        waitForRepaint(*body.viewport());
}

qint64 residentKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

void BM_ResidentMemoryWithReaderOpen(benchmark::State &state)
{
    std::unique_ptr<ReaderWindow> reader;
    for (auto _ : state)
        reader = bench().openReader();
    state.counters[u"resident_MB"_s.toStdString()] = double(residentKilobytes()) / 1024.0;
}

// Resident memory while the reader pages on through the diary entry by entry, across contents
// pages, as a long reading session does: at the start, after the first turn (which loads the
// sound), after every thousand turns, and the growth per thousand turns after the first thousand,
// which must stay flat however long the reading goes on.
void BM_ResidentMemoryWhilePaging(benchmark::State &state)
{
    constexpr int reportEvery = 1000;
    const int turns = int(state.range(0));
    std::unique_ptr<ReaderWindow> reader = bench().openReader();
    auto *next = reader->findChild<ClickableLabel *>(u"Label11"_s);
    const auto megabytes = [] { return double(residentKilobytes()) / 1024.0; };
    double afterFirstThousand = 0;
    for (auto _ : state) {
        state.counters["resident_MB_open"] = megabytes();
        for (int turn = 1; turn <= turns; ++turn) {
            turnAndPaint(*reader, *next);
            if (turn == 1)
                state.counters["resident_MB_after_1"] = megabytes();
            if (turn % reportEvery == 0)
                state.counters["resident_MB_after_" + std::to_string(turn)] = megabytes();
            if (turn == reportEvery)
                afterFirstThousand = megabytes();
        }
    }
    if (reader->markedEntryKey().isEmpty())
        state.SkipWithError("the reader lost its entry while paging");
    state.counters["growth_MB_per_1000_after_1000"]
        = (megabytes() - afterFirstThousand) / (double(turns - reportEvery) / reportEvery);
}

} // namespace

BENCHMARK(BM_ResidentMemoryWithReaderOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentMemoryWhilePaging)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OpenReaderShowFirstEntry)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NextEntryFromPicture)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NextEntryOntoPicture)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PreviousEntryOntoPicture)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_TurnCalendarMonth)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_TurnCalendarYear)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_CAPTURE(BM_RepaintPicture, opaque, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RepaintPicture, translucent, true)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_ShowLongEntry, unbrokenRun, LongText::Kind::UnbrokenRun)
    ->Apply(LongText::lengths)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_ShowLongEntry, oneParagraph, LongText::Kind::OneParagraph)
    ->Apply(LongText::lengths)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_ShowLongEntry, paragraphs, LongText::Kind::Paragraphs)
    ->Apply(LongText::lengths)
    ->Repetitions(3);

int main(int argc, char **argv)
{
    return BenchMain::run(
        argc, argv,
        [] {
            // The page-turn sound plays as in the program.
            QDir().mkpath(BenchDiary::folder() + u"/sud"_s);
            QFile::copy(QStringLiteral(VELLUMINE_SOURCE_DIR "/resources/sud/001.wav"),
                BenchDiary::folder() + u"/sud/001.wav"_s);
            addEntries();
        },
        [] {
            removeAddedEntries();
            shared.reset();
        });
}
