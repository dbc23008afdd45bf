// The console core's playback clock, driven in any order with any values the
// page could pass: its view is always JSON the page can read, at one of the
// speeds it offers or between them.
#include <string>

#include "core/transport.h"
#include "fuzz/harness/fuzz_values.h"
#include "util/json.h"

namespace {

std::string coverage_text(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeRandomLengthString(512);
    std::vector<core::Range> ranges(input.ConsumeIntegralInRange<std::size_t>(0, 16));
    for (auto& r : ranges) {
        r.start_ms = fuzzing::any_ms(input);
        r.end_ms = core::saturating_add(r.start_ms, input.ConsumeIntegralInRange(0, 600000));
    }
    return json::to_compact(ranges);
}

const char* const kMediaStates[] = {"none", "loading", "playing", "failed"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    core::Transport transport(fuzzing::any_ms(input), fuzzing::any_ms(input));
    for (int step = 0; step < 256 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 11)) {
            case 0: transport.set_coverage(core::Timeline::from_json(coverage_text(input))); break;
            case 1: transport.set_earliest(fuzzing::any_ms(input)); break;
            case 2:
                transport.set_media_state(input.ConsumeBool() ? input.PickValueInArray(kMediaStates)
                                                              : input.ConsumeRandomLengthString(16));
                break;
            case 3: transport.set_playing(input.ConsumeBool(), fuzzing::any_ms(input)); break;
            // A number: the page only ever sends one of the speeds it offers.
            case 4: transport.set_speed(input.ConsumeFloatingPoint<double>()); break;
            case 5: transport.step_speed(fuzzing::any_double(input)); break;
            case 6: transport.seek(fuzzing::any_ms(input), fuzzing::any_ms(input)); break;
            case 7: transport.go_live(fuzzing::any_ms(input)); break;
            case 8: transport.on_media_time(fuzzing::any_ms(input), fuzzing::any_ms(input)); break;
            case 9: transport.on_end_of_footage(fuzzing::any_ms(input), fuzzing::any_ms(input), fuzzing::any_ms(input)); break;
            case 10: transport.tick(fuzzing::any_ms(input)); break;
            default: break;
        }
        const core::TransportView view = transport.view(fuzzing::any_ms(input));
        if (!json::parse(json::to_compact(view))) __builtin_trap();
        if (!(view.speed >= core::kPlaybackSpeeds.front() && view.speed <= core::kPlaybackSpeeds.back())) __builtin_trap();
    }
    return 0;
}
