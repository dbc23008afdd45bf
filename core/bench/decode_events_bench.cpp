// How long the core module takes to decode a page of 500 or 10,000 events natively.
#include <benchmark/benchmark.h>

#include <string>

#include "core/client.h"

namespace {

// Events with steps, an assistant block and recognition, like a busy page.
std::string event_page(int count) {
    // Only the id differs between the items; a count of 0 gives an empty list.
    std::string body = R"({"items":[)";
    for (int i = 0; i < count; ++i) {
        if (i) body += ',';
        body += R"({"id":"e)" + std::to_string(i) +
                R"(","camera_id":"front door","type_id":"smart_motion_human","occurred_at":"2023-11-14T22:13:20.250Z",)"
                R"("severity":"info","source":"ai","label":" person ","reports":2,"payload":{"note":" x "},)"
                R"("steps":[{"at":"2023-11-14T22:13:21Z","by":"detector","label":"person","score":0.93},)"
                R"({"at":"2023-11-14T22:13:22Z","by":"assistant","title":" Visitor ","count":2}],)"
                R"("assistant":{"task":"triage","summary":" A person at the door ","score":3},)"
                R"("recognised":{"faces":[{"box":[0.1,0.2,0.3,0.4],"match":"known","name":"Ann","similarity":0.8}]}})";
    }
    return body + "]}";
}

void DecodeEvents(benchmark::State& state) {
    // Built once, outside the timed loop, so only the decoding is measured.
    const std::string body = event_page(static_cast<int>(state.range(0)));
    // A 200 answer to an events call leaves the session as it is, so each round starts from the
    // same client state.
    core::Client client(std::string_view(
        R"({"token":"t","expires_at_ms":1700000000000,"username":"u","is_admin":false,"must_change_password":false})"));
    for (auto _ : state) {
        // The limit in the call is read but not held against the page, so the same call text
        // serves the 10,000-event body too.
        std::string answer = client.response(R"({"call":"events","limit":500})", 200, body);
        benchmark::DoNotOptimize(answer);
    }
    // Iterations times body size lets the report show bytes per second, which can be compared
    // between the two page sizes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(DecodeEvents)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
