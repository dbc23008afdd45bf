// The console core's playback planner, told what the video element did in
// any order and with any snapshot of it, as the page hands them over: every
// answer is a JSON list of commands the page can read.
#include <string>

#include "core/planner.h"
#include "fuzz/harness/fuzz_values.h"
#include "util/json.h"

namespace {

// A snapshot of the video element as the page writes it, or any text.
std::string snapshot_text(FuzzedDataProvider& input) {
    // Half the snapshots are arbitrary text, so from_json has to cope with input that is not JSON
    // at all.
    if (input.ConsumeBool()) return input.ConsumeRandomLengthString(256);
    json::Writer w;
    w.begin_object();
    w.key("current_time");
    w.float_number(input.ConsumeFloatingPointInRange<double>(-10, 1000));
    w.key("buffered");
    w.begin_array();
    // Zero to four ranges, with both ends drawn independently: a range may run backwards, such as
    // 50 to 20, and ranges may overlap or come out of order.
    for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n) {
        w.begin_array();
        w.float_number(input.ConsumeFloatingPointInRange<double>(-10, 1000));
        w.float_number(input.ConsumeFloatingPointInRange<double>(-10, 1000));
        w.end_array();
    }
    w.end_array();
    w.key("playback_rate");
    w.float_number(input.ConsumeFloatingPointInRange<double>(0, 16));
    w.key("appending");
    w.boolean(input.ConsumeBool());
    w.end_object();
    return w.take();
}

const char* const kOutcomes[] = {"data", "empty", "failed"};

void must_be_json(const core::Commands& commands) {
    if (!json::parse(core::commands_json(commands))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    core::Planner planner(fuzzing::any_ms(input));
    must_be_json(planner.take_initial());
    // Stays 1 until a step returns a Fetch, since the commands from take_initial are checked but
    // not searched for ids.
    std::uint32_t last_id = 1;
    // An exhausted provider keeps returning default values, so the loop stops with the input; the
    // cap of 256 bounds the time one long input can take.
    for (int step = 0; step < 256 && input.remaining_bytes() > 0; ++step) {
        core::Commands out;
        switch (input.ConsumeIntegralInRange(0, 6)) {
            case 0: out = planner.seek(fuzzing::any_ms(input), core::MediaSnapshot::from_json(snapshot_text(input))); break;
            case 1: {
                // A random 32-bit id would almost never match a fetch, so about half the outcomes
                // answer the latest one and the rest cover unknown or outdated ids.
                const std::uint32_t id = input.ConsumeBool() ? last_id : input.ConsumeIntegral<std::uint32_t>();
                const std::string outcome = input.ConsumeBool() ? input.PickValueInArray(kOutcomes)
                                                                : input.ConsumeRandomLengthString(16);
                out = planner.on_window(id, outcome, core::MediaSnapshot::from_json(snapshot_text(input)),
                                        fuzzing::any_ms(input));
                break;
            }
            case 2: out = planner.on_appended(core::MediaSnapshot::from_json(snapshot_text(input))); break;
            case 3: out = planner.tick(core::MediaSnapshot::from_json(snapshot_text(input)), fuzzing::any_ms(input)); break;
            case 4: out = planner.on_waiting(core::MediaSnapshot::from_json(snapshot_text(input))); break;
            case 5: out = planner.on_playing(); break;
            // A position query yields no commands, so the checks below see an empty list.
            default: (void)planner.position_ms(fuzzing::any_double(input)); break;
        }
        // The last Fetch in the list wins: after fetches 4 and 5, the next matching outcome is for
        // 5.
        for (const auto& c : out)
            if (c.kind == core::PlannerCommand::Kind::Fetch) last_id = c.id;
        must_be_json(out);
    }
    return 0;
}
