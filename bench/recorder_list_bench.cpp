// The recorder list with 2,000 saved recorders, against a real keyring (a
// gnome-keyring daemon on a private session bus, like the keychain tests):
//   first list     nothing cached yet: the keychain is read for every recorder
//   cached list    every session known: no keychain call at all
//   one by one     for comparison, a keychain read per recorder, as the list
//                  did before it read the whole keychain in one search
// A quarter of the recorders have a stored session.
#include <benchmark/benchmark.h>

#include "commands/recorder_list.h"
#include "store/sessions.h"
#include "support/keyring_session.h"
#include "support/temp_dir.h"
#include "util/json.h"

namespace {

constexpr int kSaved = 2000;

struct ListFixture {
    testing_support::KeyringSession keyring;
    testing_support::TempDir dir;
    platform::Platform platform;
    std::unique_ptr<application::AppState> state;

    ListFixture() {
        platform.data_dir = dir / "data";
        platform.recorder_data_dir = dir / "recorder";
        platform.manager_socket = dir / "manager.sock";
        platform.system_bus = "unix:path=" + (dir / "no-bus").string();
        store::Store saved;
        saved.file = *platform.data_dir / "recorders.json";
        for (int i = 0; i < kSaved; ++i) {
            const std::string id = "recorder-" + std::to_string(i);
            saved.recorders.push_back({id, "nvr", "10.0.0.1", 9997, std::nullopt, std::string(64, 'a')});
            if (i % 4 == 0)
                (void)saved.keychain->save(id, json::to_compact(store::Session{"t", "2099-01-01T00:00:00Z", "u"}));
        }
        state = std::make_unique<application::AppState>(std::move(saved));
    }
    void forget_sessions() { state->store.lock()->sessions.clear(); }
    std::size_t list() {
        recorders::RecorderAccess access{*state, platform};
        auto listed = commands::list_recorders(access);
        return listed ? listed->size() : 0;
    }
};

ListFixture& fixture() {
    static ListFixture f;
    return f;
}

void BM_FirstListOf2000(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.forget_sessions();
        state.ResumeTiming();
        if (f.list() != kSaved + 1) state.SkipWithError("short list");
    }
}
BENCHMARK(BM_FirstListOf2000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CachedListOf2000(benchmark::State& state) {
    auto& f = fixture();
    f.list();
    for (auto _ : state)
        if (f.list() != kSaved + 1) state.SkipWithError("short list");
}
BENCHMARK(BM_CachedListOf2000)->Unit(benchmark::kMillisecond);

void BM_ReadEachOf2000(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.forget_sessions();
        state.ResumeTiming();
        auto store = f.state->store.lock();
        for (const auto& entry : store->recorders) benchmark::DoNotOptimize(store::session_for(*store, entry.id));
    }
}
BENCHMARK(BM_ReadEachOf2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
