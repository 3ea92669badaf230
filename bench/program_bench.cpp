// Times the program as its user meets it on the lifetime diary, with the windows main() makes:
// from the press of "确定" in the login dialog until the reader has painted its first entry, on the
// diary with the built-in key and on the same diary under a password, whose key the login makes
// first (timed alone as well); switching lists and searching in the reader. Two modes run a whole
// process for the report script to time or weigh: --until-cover ends once the cover is painted,
// --until-reader once the reader has painted its first entry.
#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "app/LoginDialog.h"
#include "app/MenuHost.h"
#include "appearance/ClickableLabel.h"
#include "bench/AbortingPrompter.h"
#include "bench/BenchDiary.h"
#include "bench/PaintWatcher.h"
#include "platform/Clock.h"
#include "platform/KeychainSecretStore.h"
#include "platform/RichTextBox.h"
#include "platform/SoundModulePlayer.h"
#include "platform/Toolkit.h"
#include "reader/ReaderWindow.h"
#include "storage/PasswordKey.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The objects main() makes, over a benchmark folder, which holds the shipped skins and sound
// beside the diary as a portable copy of the program does, and the password of its diary.
struct Program
{
    explicit Program(const QString &folder = BenchDiary::folder(),
        QString diaryPassword = PasswordKey::initialPassword())
        : context(AppPaths(folder), prompter, secrets, clock, sound)
        , password(std::move(diaryPassword))
    { }

    AbortingPrompter prompter;
    KeychainSecretStore secrets;
    SystemClock clock;
    SoundModulePlayer sound { QStringLiteral(VELLUMINE_SOUND_MODULE) };
    AppContext context;
    MenuHost menuHost { context };
    QString password;

    CoverWindow &showCover()
    {
        auto *cover = new CoverWindow(context);
        PaintWatcher watcher { cover };
        cover->show();
        watcher.wait();
        return *cover;
    }

    QPushButton &loginWithPassword(CoverWindow &cover)
    {
        LoginDialog &login = LoginDialog::showFor(context, cover);
        login.findChild<QLineEdit *>(u"Text1"_s)->setText(password);
        QCoreApplication::processEvents();
        return *login.findChild<QPushButton *>(u"Command1"_s);
    }

    ReaderWindow &reader()
    {
        auto *open = qobject_cast<ReaderWindow *>(context.windows().reader.data());
        if (!open || open->markedEntryKey().isEmpty())
            qFatal("the reader does not show an entry");
        return *open;
    }

    // From the press of "确定" until the reader's page body is painted with the first entry.
    ReaderWindow &enterReader(QPushButton &confirm)
    {
        confirm.click();
        // The key of a diary under a password is made off the interface thread.
        while (!context.windows().reader)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        waitForRepaint(*reader().pageBody().viewport());
        return reader();
    }

    void closeReader()
    {
        if (context.windows().reader)
            context.windows().reader->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void copyShippedFiles(const QString &programFolder)
{
    const QDir resources(QStringLiteral(VELLUMINE_SOURCE_DIR "/resources"));
    for (const QString &folder : { u"skin"_s, u"sud"_s }) {
        QDir().mkpath(programFolder + u'/' + folder);
        for (const QString &name : QDir(resources.filePath(folder)).entryList(QDir::Files))
            QFile::copy(resources.filePath(folder + u'/' + name),
                programFolder + u'/' + folder + u'/' + name);
    }
}

Program &program()
{
    static Program shared;
    return shared;
}

// Made the first time it is asked for, since making its diary takes a minute or more.
Program &protectedProgram()
{
    static std::unique_ptr<Program> shared;
    if (!shared) {
        BenchDiary::ensureProtected();
        copyShippedFiles(BenchDiary::protectedFolder());
        shared = std::make_unique<Program>(BenchDiary::protectedFolder(), BenchDiary::password());
    }
    return *shared;
}

void BM_LoginUntilReaderShowsFirstEntry(benchmark::State &state, Program &(*which)())
{
    Program &login = which();
    for (auto _ : state) {
        state.PauseTiming();
        QPushButton &confirm = login.loginWithPassword(login.showCover());
        state.ResumeTiming();
        login.enterReader(confirm);
        state.PauseTiming();
        login.closeReader();
        state.ResumeTiming();
    }
}

// The part of the login with a password that the login with the built-in key does without.
void BM_DerivePasswordKey(benchmark::State &state)
{
    const DatabaseKey::Salt salt {};
    for (auto _ : state) {
        if (!PasswordKey::derive(BenchDiary::password(), salt))
            state.SkipWithError("no memory for the derivation");
    }
}

ReaderWindow &openReader()
{
    if (program().context.windows().reader)
        return program().reader();
    return program().enterReader(program().loginWithPassword(program().showCover()));
}

// Until the contents page and the entry it opens on are painted.
void clickAndPaint(ReaderWindow &reader, ClickableLabel &label)
{
    PaintWatcher watcher { &reader, reader.pageBody().viewport() };
    label.click();
    watcher.wait();
}

// From the list shown before to the one whose label is pressed; the way back is not timed.
void BM_SwitchList(benchmark::State &state, const QString &label, const QString &back)
{
    ReaderWindow &reader = openReader();
    auto *to = reader.findChild<ClickableLabel *>(label);
    auto *from = reader.findChild<ClickableLabel *>(back);
    for (auto _ : state) {
        clickAndPaint(reader, *to);
        state.PauseTiming();
        clickAndPaint(reader, *from);
        state.ResumeTiming();
    }
}

// 搜索 (Label2) or 全文 (Label3) with the word, until the contents page and its first entry are
// painted.
void BM_Search(benchmark::State &state, const QString &word, const QString &label)
{
    ReaderWindow &reader = openReader();
    reader.findChild<QLineEdit *>(u"Text1"_s)->setText(word);
    auto *run = reader.findChild<ClickableLabel *>(label);
    auto *frequent = reader.findChild<ClickableLabel *>(u"Label9(0)"_s);
    for (auto _ : state) {
        clickAndPaint(reader, *run);
        state.PauseTiming();
        clickAndPaint(reader, *frequent);
        state.ResumeTiming();
    }
}

// The first search after logging in, as after a restart: a program of its own, whose connection
// has read nothing yet, and the diary file out of the system's page cache.
void BM_FirstSearchAfterLogin(benchmark::State &state, const QString &word)
{
    for (auto _ : state) {
        state.PauseTiming();
        BenchDiary::evictFromPageCache();
        auto fresh = std::make_unique<Program>();
        ReaderWindow &reader = fresh->enterReader(fresh->loginWithPassword(fresh->showCover()));
        reader.findChild<QLineEdit *>(u"Text1"_s)->setText(word);
        auto *run = reader.findChild<ClickableLabel *>(u"Label2"_s);
        state.ResumeTiming();
        clickAndPaint(reader, *run);
        state.PauseTiming();
        fresh->closeReader();
        fresh.reset();
        state.ResumeTiming();
    }
}

// Ends the process at once: what it weighs or how long it took is measured from outside, and
// tearing the windows down is not part of it.
[[noreturn]] void endNow()
{
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

BENCHMARK_CAPTURE(BM_LoginUntilReaderShowsFirstEntry, built_in_key, &program)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_LoginUntilReaderShowsFirstEntry, password, &protectedProgram)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DerivePasswordKey)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

#define VELLUMINE_SWITCH(name, label, back)                                                        \
    BENCHMARK_CAPTURE(BM_SwitchList, name, label, back)                                            \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

VELLUMINE_SWITCH(all, u"Label9(1)"_s, u"Label9(0)"_s);
VELLUMINE_SWITCH(uncategorised, u"Label9(2)"_s, u"Label9(0)"_s);
VELLUMINE_SWITCH(category, u"Label15(1)"_s, u"Label9(0)"_s);
VELLUMINE_SWITCH(frequent, u"Label9(0)"_s, u"Label9(1)"_s);
VELLUMINE_SWITCH(on_this_day, u"Label9(3)"_s, u"Label9(0)"_s);

#define VELLUMINE_SEARCH(name, word, label)                                                        \
    BENCHMARK_CAPTURE(BM_Search, name, word, label)                                                \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

VELLUMINE_SEARCH(rare, BenchDiary::rareWord(), u"Label2"_s);
VELLUMINE_SEARCH(common, BenchDiary::commonWord(), u"Label2"_s);
VELLUMINE_SEARCH(everywhere_rare, BenchDiary::rareWord(), u"Label3"_s);
VELLUMINE_SEARCH(everywhere_common_four, u"今天春天"_s, u"Label3"_s);
VELLUMINE_SEARCH(everywhere_latin, u"hello"_s, u"Label3"_s);

BENCHMARK_CAPTURE(BM_FirstSearchAfterLogin, rare, BenchDiary::rareWord())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // The start-up main() makes, up to the cover.
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Vellumine"_s);
    Toolkit::installFontSubstitutions();
    Toolkit::installChineseTranslations(application);
    BenchDiary::ensure();
    copyShippedFiles(BenchDiary::folder());
    if (mode == "--until-cover") {
        program().showCover();
        endNow();
    }
    if (mode == "--until-reader") {
        openReader();
        endNow();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endNow();
}
