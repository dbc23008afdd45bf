// Reading the local recorder's settings file (config.yml) when it is made to
// be slow: deep nesting, tag directives, and files at the size limit. Every
// read is of a real file, as the commands and the tray make it.
#include <benchmark/benchmark.h>

#include <functional>

#include "local/local_config.h"
#include "local/yaml_document.h"
#include "support/temp_dir.h"

namespace {

using Maker = std::function<std::string()>;

// Ordinary settings, repeated up to the size limit.
std::string many_settings() {
    std::string s;
    for (int i = 0; s.size() + 64 < local::kMaxYamlBytes; ++i) s += "setting" + std::to_string(i) + ": value\n";
    return s;
}

// As deep as allowed, then wide: every token costs the reader the depth.
std::string deep_then_wide() {
    std::string s = "a: " + std::string(local::kMaxYamlDepth - 2, '[');
    while (s.size() + 64 < local::kMaxYamlBytes) s += "{x: y}, ";
    return s + std::string(local::kMaxYamlDepth - 2, ']') + "\n";
}

// The most tag directives allowed, and a tagged value in every line after them.
std::string tags_and_tagged_nodes() {
    std::string s;
    for (int i = 0; i < local::kMaxYamlTagDirectives; ++i) s += "%TAG !t" + std::to_string(i) + "! tag:x:\n";
    s += "---\n";
    for (int i = 0; s.size() + 64 < local::kMaxYamlBytes; ++i) s += "k" + std::to_string(i) + ": !t63!a x\n";
    return s;
}

const std::pair<const char*, Maker> kFiles[] = {
    {"nested_400KB", [] { return "a: " + std::string(400'000, '['); }},
    {"tags_10000", [] {
         std::string s;
         for (int i = 0; i < 10'000; ++i) s += "%TAG !t" + std::to_string(i) + "! tag:x:\n";
         return s + "---\n- !t9999!a x\n";
     }},
    {"past_1MiB", [] { return many_settings() + std::string(local::kMaxYamlBytes, '#'); }},
    {"settings_1MiB", many_settings},
    {"deep_then_wide_1MiB", deep_then_wide},
    {"tags_and_tagged_1MiB", tags_and_tagged_nodes},
};

void BM_ReadSettings(benchmark::State& state) {
    const auto& [name, make] = kFiles[state.range(0)];
    state.SetLabel(name);
    testing_support::TempDir dir;
    platform::Platform platform;
    platform.recorder_data_dir = dir.path();
    const std::string text = make();
    testing_support::write_file(local::local_config_path(platform), text);
    bool refused = false;
    for (auto _ : state) {
        auto read = local::read_local_config(local::local_config_path(platform), platform);
        refused = std::holds_alternative<local::ConfigError>(read);
        benchmark::DoNotOptimize(read);
    }
    state.counters["KB"] = static_cast<double>(text.size()) / 1000;
    state.counters["refused"] = refused;
    // Seconds per kilobyte of the file.
    state.counters["per_KB"] = benchmark::Counter(static_cast<double>(text.size()) / 1000,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadSettings)->DenseRange(0, std::size(kFiles) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
