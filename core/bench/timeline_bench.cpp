// Building and querying a coverage timeline of 100,000 ranges: a camera's
// whole history, asked on every transport tick and pointer move.
#include <benchmark/benchmark.h>

#include <string>

#include "core/timeline.h"
#include "util/json.h"

namespace {

constexpr int kRanges = 100000;
constexpr std::int64_t kStart = 1700000000000;

// Ranges of 60 s with 5 s holes, as JSON text the way the page hands them over.
std::string ranges_json() {
    std::vector<core::Range> ranges;
    for (int i = 0; i < kRanges; ++i) ranges.push_back({kStart + i * 65000LL, kStart + i * 65000LL + 60000});
    return json::to_compact(ranges);
}

void BuildFromJson(benchmark::State& state) {
    const std::string text = ranges_json();
    for (auto _ : state) {
        auto timeline = core::Timeline::from_json(text);
        benchmark::DoNotOptimize(timeline);
    }
}
BENCHMARK(BuildFromJson)->Unit(benchmark::kMillisecond);

void QueryEach(benchmark::State& state) {
    const auto timeline = core::Timeline::from_json(ranges_json());
    std::int64_t t = kStart;
    for (auto _ : state) {
        t = t + 7919 > kStart + kRanges * 65000LL ? kStart : t + 7919;
        benchmark::DoNotOptimize(timeline.is_recorded(t, t));
        benchmark::DoNotOptimize(timeline.next_start_after(t));
        benchmark::DoNotOptimize(timeline.prev_end_before(t));
        benchmark::DoNotOptimize(timeline.clip(t, t + 3600000));
    }
}
BENCHMARK(QueryEach)->Unit(benchmark::kMicrosecond);

}  // namespace
