// Times the writer on the 100 000-entry diary: saving an entry that holds a 2 MB picture, from the
// press of "保存" until the reader, made afresh, has painted the new entry with its picture; and
// keeping the recovery record of a 10 KB body and of a 2 MB picture body, the interface thread's
// share of it and the whole write behind it. Beside them, a body of a megabyte with no break
// opportunity against a megabyte of sentences: pasting it, a keystroke inside it and saving it
// until the reader shows it.
#include "app/AppContext.h"
#include "app/WriterLauncher.h"
#include "bench/AbortingPrompter.h"
#include "bench/BenchDiary.h"
#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/LongText.h"
#include "bench/PaintWatcher.h"
#include "platform/Clock.h"
#include "platform/KeychainSecretStore.h"
#include "platform/RichTextBox.h"
#include "platform/SoundModulePlayer.h"
#include "reader/ReaderWindow.h"
#include "writer/RecoveryKeeper.h"
#include "writer/WriterWindow.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Newer than every entry of the diary, so that the reader, newest first, shows it at once.
const QDateTime savedAt(QDate(2099, 12, 31), QTime(23, 59, 59));
const QString savedKey = u"20991231235959"_s;

class StoppedClock final : public Clock
{
public:
    QDateTime now() const override { return savedAt; }
};

struct Bench
{
    AbortingPrompter prompter;
    KeychainSecretStore secrets;
    StoppedClock clock;
    SoundModulePlayer sound { QStringLiteral(VELLUMINE_SOUND_MODULE) };
    AppContext context { AppPaths(BenchDiary::folder()), prompter, secrets, clock, sound };
    QByteArray picture = BenchPicture::twoMegabytePicture();

    // Taken out again, so that the shared diary stays as the other benchmarks expect it.
    void removeSaved()
    {
        while (context.store().deleteEntry(savedKey).value()) { }
    }

    void closeReader()
    {
        if (context.windows().reader)
            context.windows().reader->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A body of Chinese text of about the given size as RTF.
    WriterWindow &writerWithText(int bytes)
    {
        WriterWindow &writer = WriterLauncher::showWriter(context, WriterMode::New);
        const QString sentence = u"今天天气很好，我们去公园散步。"_s;
        writer.body().setPlainText(sentence.repeated(bytes / (sentence.size() * 14) + 1));
        QCoreApplication::processEvents();
        return writer;
    }

    WriterWindow &writerWithPicture()
    {
        WriterWindow &writer = WriterLauncher::showWriter(context, WriterMode::New);
        writer.body().setPlainText(u"一张大图：\n"_s);
        writer.body().moveCursor(QTextCursor::End);
        if (!writer.body().insertPicture(picture))
            qFatal("the picture was refused");
        return titled(writer);
    }

    WriterWindow &writerWithLongText(LongText::Kind kind, qsizetype characters)
    {
        WriterWindow &writer = writerWithoutRecovery();
        writer.body().setPlainText(LongText::of(kind, characters));
        return titled(writer);
    }

    // A record left behind would be offered back when the writer opens, with a question the
    // benchmark cannot answer.
    WriterWindow &writerWithoutRecovery()
    {
        context.recovery().clear();
        if (!context.recovery().flush().ok())
            qFatal("the recovery record cannot be cleared");
        return WriterLauncher::showWriter(context, WriterMode::New);
    }

    // Closed without leaving a record of the unsaved body behind.
    void leave(WriterWindow &writer)
    {
        writer.findChild<RecoveryKeeper *>()->saved();
        context.recovery().flush();
        writer.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Marked 常用, so that the reader shows it first.
    static WriterWindow &titled(WriterWindow &writer)
    {
        writer.findChild<QLineEdit *>(u"Text2"_s)->setText(u"大图"_s);
        writer.findChild<QCheckBox *>(u"Check1"_s)->setChecked(true);
        QCoreApplication::processEvents();
        return writer;
    }
};

// Until the body is laid out to its last line and painted: the body otherwise lays out only as far
// as it is shown.
void waitUntilShown(RichTextBox &body)
{
    body.document()->documentLayout()->blockBoundingRect(body.document()->lastBlock());
    waitForRepaint(*body.viewport());
}

void saveUntilReaderShowsIt(
    benchmark::State &state, const std::function<WriterWindow &(Bench &)> &writerWithBody)
{
    Bench bench;
    bench.removeSaved();
    qint64 bodyBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QPushButton *save = writerWithBody(bench).findChild<QPushButton *>(u"Command24"_s);
        state.ResumeTiming();

        save->click();
        auto *reader = qobject_cast<ReaderWindow *>(bench.context.windows().reader.data());
        if (reader)
            waitUntilShown(reader->pageBody());

        state.PauseTiming();
        if (!reader || reader->markedEntryKey() != savedKey || bench.context.windows().writer)
            state.SkipWithError("the reader does not show the saved entry");
        else
            bodyBytes = qint64(bench.context.store().findEntry(savedKey)->value().body.size());
        bench.closeReader();
        bench.removeSaved();
        state.ResumeTiming();
    }
    state.counters[u"body_MB"_s.toStdString()] = double(bodyBytes) / (1024.0 * 1024.0);
}

void BM_SaveEntryWithPictureUntilReaderShowsIt(benchmark::State &state)
{
    saveUntilReaderShowsIt(state, &Bench::writerWithPicture);
}

void BM_SaveLongEntryUntilReaderShowsIt(benchmark::State &state, LongText::Kind kind)
{
    saveUntilReaderShowsIt(state, [&state, kind](Bench &bench) -> WriterWindow & {
        return bench.writerWithLongText(kind, state.range(0));
    });
}

void BM_PasteLongText(benchmark::State &state, LongText::Kind kind)
{
    Bench bench;
    WriterWindow &writer = bench.writerWithoutRecovery();
    RichTextBox &body = writer.body();
    QMimeData pasted;
    pasted.setText(LongText::of(kind, state.range(0)));
    for (auto _ : state) {
        body.pasteFrom(pasted);
        waitUntilShown(body);
        state.PauseTiming();
        body.setRtf({});
        waitForRepaint(*body.viewport());
        state.ResumeTiming();
    }
    bench.leave(writer);
}

// A letter typed in the middle of the body, until it is painted; the Backspace that takes it out
// again is not timed.
void BM_KeystrokeInLongText(benchmark::State &state, LongText::Kind kind)
{
    Bench bench;
    WriterWindow &writer = bench.writerWithLongText(kind, state.range(0));
    RichTextBox &body = writer.body();
    QTextCursor caret = body.textCursor();
    caret.setPosition(int(state.range(0) / 2));
    body.setTextCursor(caret);
    waitUntilShown(body);
    const auto press = [&body](int key, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&body, &event);
        waitForRepaint(*body.viewport());
    };
    for (auto _ : state) {
        press(Qt::Key_X, u"x"_s);
        state.PauseTiming();
        press(Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    bench.leave(writer);
}

// From an edit being recorded (a pause in typing, or leaving the writer) to its record being
// handed to the writing thread: what typing waits for. With whole, also until the record is in
// the diary.
void BM_KeepRecoveryRecord(benchmark::State &state, bool picture, bool whole)
{
    Bench bench;
    bench.context.recovery().clear();
    WriterWindow &writer = picture ? bench.writerWithPicture() : bench.writerWithText(10 << 10);
    auto *keeper = writer.findChild<RecoveryKeeper *>();
    for (auto _ : state) {
        state.PauseTiming();
        keeper->changed();
        state.ResumeTiming();
        keeper->keepNow();
        if (!whole)
            state.PauseTiming();
        if (!bench.context.recovery().flush().ok())
            state.SkipWithError("the record was not written");
        if (!whole)
            state.ResumeTiming();
    }
    state.counters[u"body_KB"_s.toStdString()] = double(writer.body().rtf().size()) / 1024.0;
    keeper->saved();
    bench.context.recovery().flush();
    writer.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

BENCHMARK_CAPTURE(BM_KeepRecoveryRecord, text_10KB_interface_thread, false, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_KeepRecoveryRecord, picture_2MB_interface_thread, true, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_KeepRecoveryRecord, text_10KB_until_written, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_KeepRecoveryRecord, picture_2MB_until_written, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

BENCHMARK(BM_SaveEntryWithPictureUntilReaderShowsIt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_CAPTURE(BM_PasteLongText, unbrokenRun, LongText::Kind::UnbrokenRun)
    ->Apply(LongText::lengths)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_PasteLongText, paragraphs, LongText::Kind::Paragraphs)
    ->Apply(LongText::lengths)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_KeystrokeInLongText, unbrokenRun, LongText::Kind::UnbrokenRun)
    ->Apply(LongText::lengths)
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_KeystrokeInLongText, oneParagraph, LongText::Kind::OneParagraph)
    ->Apply(LongText::lengths)
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_KeystrokeInLongText, paragraphs, LongText::Kind::Paragraphs)
    ->Apply(LongText::lengths)
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_SaveLongEntryUntilReaderShowsIt, unbrokenRun, LongText::Kind::UnbrokenRun)
    ->Apply(LongText::lengths)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SaveLongEntryUntilReaderShowsIt, paragraphs, LongText::Kind::Paragraphs)
    ->Apply(LongText::lengths)
    ->Iterations(3);

int main(int argc, char **argv)
{
    return BenchMain::run(argc, argv);
}
