// How long the interface thread stands still while a diary under a password is logged into: a
// timer asks for the event loop every 5 ms, and the longest wait between two of its turns, from
// the press of "确定" until the reader is there, is the longest the windows could neither draw nor
// take input. The key is made with the shipped cost, on a small diary of its own.
#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "app/LoginDialog.h"
#include "bench/AbortingPrompter.h"
#include "bench/QuietSeams.h"
#include "platform/Clock.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "storage/PasswordKey.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString password = u"鲸落之年"_s;

// A program folder with a diary of a few entries under password.
class Program
{
public:
    Program()
        : m_context(AppPaths(m_folder.path()), m_prompter, m_secrets, m_clock, m_sound)
    {
        QDir().mkpath(m_folder.path() + u"/user"_s);
        for (int day = 1; day <= 5; ++day) {
            const QString date = u"2026年12月%1日"_s.arg(day, 2, 10, QLatin1Char('0'));
            const EntryRecord entry { "{\\rtf1 x}", date, u"10:00:00"_s, u"晴"_s, date,
                u"202612%1100000"_s.arg(day, 2, 10, QLatin1Char('0')), QString(), u"1"_s };
            if (!m_context.store().insertEntry(entry))
                qFatal("cannot write the diary");
        }
        const std::optional<DatabaseKey> key = PasswordKey::fresh(password);
        if (!key
            || !DiaryMaintenance(m_context.paths().database(), DatabaseKey::builtIn())
                    .reencrypt(*key))
            qFatal("cannot put the diary under a password");
    }

    // The longest the event loop waited for a turn, in milliseconds.
    double logIn()
    {
        auto *cover = new CoverWindow(m_context);
        cover->show();
        LoginDialog &login = LoginDialog::showFor(m_context, *cover);
        login.findChild<QLineEdit *>(u"Text1"_s)->setText(password);
        QCoreApplication::processEvents();

        QElapsedTimer clock;
        qint64 lastTurn = 0;
        qint64 longest = 0;
        const auto turn = [&] {
            longest = std::max(longest, clock.nsecsElapsed() - lastTurn);
            lastTurn = clock.nsecsElapsed();
        };
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, turn);
        ticks.start(5);
        clock.start();
        login.findChild<QPushButton *>(u"Command1"_s)->click();
        while (!m_context.windows().reader)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        turn();
        ticks.stop();

        m_context.windows().reader->close();
        m_context.closeDiary();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return double(longest) / 1e6;
    }

private:
    QTemporaryDir m_folder;
    AbortingPrompter m_prompter;
    NoSecrets m_secrets;
    SystemClock m_clock;
    Silence m_sound;
    AppContext m_context;
};

void BM_LoginWithPassword(benchmark::State &state)
{
    Program program;
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, program.logIn());
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_LoginWithPassword)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
