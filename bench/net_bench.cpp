// A pinned request's round trip against the recorder simulator on 127.0.0.1.
#include <benchmark/benchmark.h>

#include "net/probe.h"
#include "net/recorder_request.h"
#include "support/recorder_sim.h"

namespace {

testing_support::RecorderSim& sim() {
    static testing_support::RecorderSim instance{TORVENA_SOURCE_DIR};
    return instance;
}

// What a command does for every request: a new pinned client, so a new
// connection and a full handshake, then a small answer.
void PinnedRequestWithNewClient(benchmark::State& state) {
    for (auto _ : state) {
        auto client = net::pinned_client(sim().fingerprint());
        auto reply = net::send_request(*client, sim().base_url(), "GET", net::PathLiteral("/v1/system/info"), {}, std::nullopt);
        if (!reply) state.SkipWithError(reply.error().c_str());
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(PinnedRequestWithNewClient)->Unit(benchmark::kMillisecond);

// The same small answer over a kept connection: the cost without set-up.
void PinnedRequestOnKeptConnection(benchmark::State& state) {
    auto client = net::pinned_client(sim().fingerprint());
    for (auto _ : state) {
        auto reply = net::send_request(*client, sim().base_url(), "GET", net::PathLiteral("/v1/system/info"), {}, std::nullopt);
        if (!reply) state.SkipWithError(reply.error().c_str());
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(PinnedRequestOnKeptConnection)->Unit(benchmark::kMillisecond);

// A whole probe: one handshake and two requests.
void ProbeRecorder(benchmark::State& state) {
    for (auto _ : state) {
        auto probe = net::probe_recorder("127.0.0.1", sim().port());
        if (!probe) state.SkipWithError(probe.error().c_str());
        benchmark::DoNotOptimize(probe);
    }
}
BENCHMARK(ProbeRecorder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
