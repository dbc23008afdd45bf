// The recorder's log and the diagnostics zip on large files:
//   first page       the tail of a 100 MB log (100 and 10000 lines)
//   page through     the whole 100 MB log from its start, 10000 lines a call
//   zip              a diagnostics zip with 25 MiB of logs
// Peak memory is measured in a forked child (growth of its resident high-water
// mark over what it inherited), so one figure doesn't hide another.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "diagnostics/diagnostics_zip.h"
#include "logs/log_reader.h"
#include "support/log_folder.h"

namespace {

using testing_support::LogFolder;

constexpr std::uint64_t kBigLog = 100'000'000;

void fill(const std::filesystem::path& path, std::uint64_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::uint64_t written = 0;
    for (std::uint64_t i = 0; written < size; ++i) {
        const std::string line = "2024/03/05 14:07:09 INF camera " + std::to_string(i % 16) +
                                 ": segment " + std::to_string(i) + " written to the archive volume\n";
        out << line;
        written += line.size();
    }
}

const LogFolder& big_log() {
    static const LogFolder folder;
    static const bool filled = (fill(folder.path(0), kBigLog), true);
    (void)filled;
    return folder;
}

long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Growth of the resident high-water mark while `work` runs, in KiB. The
// child resets its mark first: it would otherwise start at the parent's.
long peak_growth_kib(const std::function<void()>& work) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // Memory the parent freed is still resident and would be reused
        // unseen: hand it back first.
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = status_kib("VmRSS:");
        work();
        const long growth = status_kib("VmHWM:") - before;
        if (::write(out[1], &growth, sizeof growth) != sizeof growth) ::_exit(1);
        ::_exit(0);
    }
    ::close(out[1]);
    long growth = -1;
    if (::read(out[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return growth;
}

logs::LogFile log_of(const LogFolder& folder) { return {folder.dir(), folder.name()}; }

void BM_FirstPageOf100MBLog(benchmark::State& state) {
    const auto log = log_of(big_log());
    const auto lines = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        auto page = logs::read_log(log, lines, std::nullopt);
        if (!page || page->lines.size() != lines) state.SkipWithError("short page");
        benchmark::DoNotOptimize(page);
    }
    state.counters["peak_growth_MiB"] =
        static_cast<double>(peak_growth_kib([&] { (void)logs::read_log(log, lines, std::nullopt); })) / 1024;
}
BENCHMARK(BM_FirstPageOf100MBLog)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void page_through(const logs::LogFile& log, std::uint64_t& pages) {
    std::string cursor = "1:-:0";
    for (pages = 0;; ++pages) {
        auto page = logs::read_log(log, 10000, cursor);
        if (!page || page->lines.empty()) return;
        cursor = page->cursor;
    }
}

void BM_PageThrough100MBLog(benchmark::State& state) {
    const auto log = log_of(big_log());
    std::uint64_t pages = 0;
    for (auto _ : state) page_through(log, pages);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["peak_growth_MiB"] = static_cast<double>(peak_growth_kib([&] {
                                            std::uint64_t ignored = 0;
                                            page_through(log, ignored);
                                        })) / 1024;
}
BENCHMARK(BM_PageThrough100MBLog)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arg: how many files the 25 MiB of logs are spread over.
void BM_DiagnosticsZipWith25MiBOfLogs(benchmark::State& state) {
    LogFolder folder;
    const int files = static_cast<int>(state.range(0));
    for (int copy = 0; copy < files; ++copy) fill(folder.path(copy), diagnostics::kLogCopyLimit / files);
    testing_support::TempDir out;
    const diagnostics::DiagnosticsInput input{.target = out / "d.zip",
                                              .manager = json::Value::object(),
                                              .service = json::Value::object(),
                                              .checks = json::Value::object(),
                                              .bundle = std::string(),
                                              .log = log_of(folder)};
    for (auto _ : state)
        if (!diagnostics::write_diagnostics_zip(input)) state.SkipWithError("zip failed");
    state.counters["zip_MiB"] = static_cast<double>(std::filesystem::file_size(out / "d.zip")) / (1 << 20);
    state.counters["peak_growth_MiB"] =
        static_cast<double>(peak_growth_kib([&] { (void)diagnostics::write_diagnostics_zip(input); })) / 1024;
}
BENCHMARK(BM_DiagnosticsZipWith25MiBOfLogs)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
