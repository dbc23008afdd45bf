// Start-up and idle cost of the real program on a virtual display:
//   --version            time to print the version and exit
//   start to window      time from exec to the main window being viewable
//   idle memory          resident memory of the manager and its web processes
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/desktop_session.h"
#include "support/x_window.h"

namespace {

using namespace std::chrono_literals;
using testing_support::DesktopSession;

const std::string kManager = TORVENA_MANAGER_EXE;

void BM_Version(benchmark::State& state) {
    DesktopSession desktop;
    for (auto _ : state) {
        auto done = desktop.run({kManager, "--version"}, 20s);
        if (done.exit_code != 0) state.SkipWithError("--version failed");
    }
}
BENCHMARK(BM_Version)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartToWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        // Bringing up a new private desktop for every start is kept out of the measured time, so
        // the clock runs from just before the launch.
        state.PauseTiming();
        DesktopSession desktop;
        state.ResumeTiming();
        auto manager = desktop.start({kManager});
        bool shown = testing_support::wait_until(
            [&] {
                return testing_support::window_map_state(desktop.display(), "Torvena Manager") ==
                       testing_support::MapState::Viewable;
            },
            30s);
        state.PauseTiming();
        if (!shown) state.SkipWithError("the window never appeared");
        kill(manager.pid(), SIGTERM);
        manager.wait(5s);
        state.ResumeTiming();
    }
}
// The work is done in the manager's own process while this one mostly waits, so the wall clock is
// reported and not this process's CPU time.
BENCHMARK(BM_StartToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Resident memory in KiB: stol skips the padding and stops at the unit, so "VmRSS:   51200 kB"
// gives 51200. A process that has ended yields no such line and counts as 0, so a sum can add the
// result unchecked.
long rss_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The manager and every process below it (WebKit's web and network processes).
long tree_rss_kib(pid_t root) {
    long total = rss_kib(root);
    DIR* proc = opendir("/proc");
    while (dirent* e = readdir(proc)) {
        pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
        // atol gives 0 for names that aren't numbers, such as "self" or "..", so they drop out
        // here.
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // The command name stands in parentheses and may itself hold spaces or a ')', so the
        // fields are read after the last one: "42 (a) b) S 7" leaves "S 7", state S and parent 7.
        // No ')' at all means the process ended before its file was read.
        auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char st;
        pid_t ppid;
        rest >> st >> ppid;
        // A direct child adds its whole subtree, walking /proc again for its own children.
        if (ppid == root) total += tree_rss_kib(pid);
    }
    closedir(proc);
    return total;
}

void BM_IdleMemory(benchmark::State& state) {
    DesktopSession desktop;
    auto manager = desktop.start({kManager});
    testing_support::wait_until(
        [&] {
            return testing_support::window_map_state(desktop.display(), "Torvena Manager") ==
                   testing_support::MapState::Viewable;
        },
        30s);
    std::this_thread::sleep_for(5s);  // let the page settle
    // The timed walk is incidental: the results are the two counters below, read afresh after the
    // loop.
    for (auto _ : state) benchmark::DoNotOptimize(tree_rss_kib(manager.pid()));
    state.counters["manager_MiB"] = static_cast<double>(rss_kib(manager.pid())) / 1024;
    state.counters["with_web_processes_MiB"] = static_cast<double>(tree_rss_kib(manager.pid())) / 1024;
    kill(manager.pid(), SIGTERM);
    manager.wait(5s);
}
BENCHMARK(BM_IdleMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
