/*
 * Starts a Qt application and the shared diary, then runs the selected Google Benchmark cases
 * between the optional prepare and finish hooks.
 */
#include "bench/BenchMain.h"

#include "bench/BenchDiary.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace BenchMain {

int run(int argc, char **argv, const std::function<void()> &prepare,
    const std::function<void()> &finish)
{
    // Only an unset or empty choice of platform is replaced, so a visible one can still be asked
    // for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BenchDiary::ensure();
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    return 0;
}

} // namespace BenchMain
