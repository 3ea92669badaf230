#pragma once

#include <functional>

// The main function of the benchmarks that drive windows: headless unless a platform is chosen,
// over the shared diary. Prepare runs once the application and the diary are there, finish after
// the last benchmark.
namespace BenchMain {

int run(int argc, char **argv, const std::function<void()> &prepare = {},
    const std::function<void()> &finish = {});

} // namespace BenchMain
