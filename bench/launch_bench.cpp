// Times a program from its launch until its first window is mapped, against a reference program
// launched alternately in the same run, and prints the medians of both and their ratio. Each
// launch is ended as soon as its window is mapped; its processor time is what it used until then.
// The X server (DISPLAY) or, without one, the weston with --debug (WAYLAND_DISPLAY) reports the
// map.
//
// Usage: vellumine_launch_bench [--runs=N] [--json=FILE] PROGRAM REFERENCE
#include "bench/WaylandMapWatcher.h"
#include "bench/X11MapWatcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// One launch: wall time from just before the fork to the map, and the child's user plus system
// processor time as reaped.
struct Launch
{
    double wallMs;
    double cpuMs;
};

// A program's path with the figures of its measured launches, one wall and one processor value per
// launch, in launch order.
struct Samples
{
    std::string program;
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

// Sorts a copy; with an even count the two middle values are averaged, so {4, 1, 7, 3} sorts to
// {1, 3, 4, 7} and gives (3 + 4) / 2 = 3.5. runs is at least 1, so it is never given an empty
// vector.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string loadAverage()
{
    // The first three fields of /proc/loadavg are the 1, 5 and 15 minute load averages.
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

Launch launch(const std::string &program, MapWatcher &watcher)
{
    // Armed before the clock starts and the fork, so a map left from the previous launch is not
    // counted.
    watcher.arm();
    const auto start = MapWatcher::Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The programs' own messages would only interleave with the figures.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // execl takes the path as given, without a PATH search; 127 is the exit status when it
        // fails.
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    if (child < 0)
        throw std::runtime_error("cannot start " + program);
    // Deadline 20 s after start; mapped is the time the watcher saw the map.
    const auto mapped = watcher.waitForMap(start + std::chrono::seconds(20));
    // Killed whether or not a window was mapped, and reaped by wait4 before any throw, so no
    // launch outlives its measurement; the rusage holds its processor time up to the kill.
    kill(child, SIGKILL);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    if (!mapped)
        throw std::runtime_error(program + " mapped no window within 20 s");
    // 1 s and 500000 µs give 1000 + 500 = 1500 ms.
    const auto cpu = [](const timeval &time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return { Milliseconds(*mapped - start).count(), cpu(usage.ru_utime) + cpu(usage.ru_stime) };
}

void add(Samples &samples, const Launch &launched)
{
    samples.wallMs.push_back(launched.wallMs);
    samples.cpuMs.push_back(launched.cpuMs);
}

std::unique_ptr<MapWatcher> watcherForDisplay(std::string &platform)
{
    // DISPLAY is checked first, so with both set the X server is watched; platform names the
    // choice for the report.
    if (std::getenv("DISPLAY")) {
        platform = "x11";
        return std::make_unique<X11MapWatcher>();
    }
    if (std::getenv("WAYLAND_DISPLAY")) {
        platform = "wayland";
        return std::make_unique<WaylandMapWatcher>();
    }
    throw std::runtime_error("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

void writeJson(const std::string &path, const std::string &platform, int runs,
    const Samples &program, const Samples &reference, const std::string &loadBefore,
    const std::string &loadAfter)
{
    std::ofstream out(path);
    // Writes one object per program with its path and the medians of its wall and processor times.
    const auto figures = [&out](const char *name, const Samples &samples) {
        out << "  \"" << name << "\": {\"path\": \"" << samples.program
            << "\", \"wall_ms\": " << median(samples.wallMs)
            << ", \"cpu_ms\": " << median(samples.cpuMs) << "},\n";
    };
    out << "{\n  \"platform\": \"" << platform << "\",\n  \"runs\": " << runs << ",\n";
    figures("program", program);
    figures("reference", reference);
    out << "  \"load_before\": \"" << loadBefore << "\",\n  \"load_after\": \"" << loadAfter
        << "\"\n}\n";
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 41;
    std::string json;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--runs="))
            runs = std::max(1, std::atoi(argument.c_str() + 7));
        else if (argument.starts_with("--json="))
            json = argument.substr(7);
        else
            programs.push_back(argument);
    }
    // Anything that is not an option counts as a program, and exactly two are needed: the measured
    // program, then the reference.
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: %s [--runs=N] [--json=FILE] PROGRAM REFERENCE\n", argv[0]);
        return 2;
    }
    try {
        std::string platform;
        const std::unique_ptr<MapWatcher> watcher = watcherForDisplay(platform);
        Samples program { programs[0], {}, {} };
        Samples reference { programs[1], {}, {} };
        const std::string loadBefore = loadAverage();
        // Once each unmeasured, so that neither is timed from a cold page cache.
        launch(program.program, *watcher);
        launch(reference.program, *watcher);
        // Alternately, with the order turned each round, so that neither always follows the other.
        for (int round = 0; round < runs; ++round) {
            // Even rounds launch the program first and odd rounds the reference, so with 41 runs
            // the program leads 21 times.
            if (round % 2 == 0) {
                add(program, launch(program.program, *watcher));
                add(reference, launch(reference.program, *watcher));
            } else {
                add(reference, launch(reference.program, *watcher));
                add(program, launch(program.program, *watcher));
            }
        }
        const std::string loadAfter = loadAverage();
        std::printf("Launch until the first window is mapped (%s), medians of %d alternate runs\n",
            platform.c_str(), runs);
        std::printf("load average before %s, after %s\n", loadBefore.c_str(), loadAfter.c_str());
        std::printf("%-10s %9s %9s  %s\n", "", "wall ms", "CPU ms", "program");
        std::printf("%-10s %9.1f %9.1f  %s\n", "program", median(program.wallMs),
            median(program.cpuMs), program.program.c_str());
        std::printf("%-10s %9.1f %9.1f  %s\n", "reference", median(reference.wallMs),
            median(reference.cpuMs), reference.program.c_str());
        // Above 1 means the program takes longer or uses more processor time than the reference.
        std::printf("%-10s %9.2f %9.2f\n", "ratio",
            median(program.wallMs) / median(reference.wallMs),
            median(program.cpuMs) / median(reference.cpuMs));
        if (!json.empty())
            writeJson(json, platform, runs, program, reference, loadBefore, loadAfter);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
