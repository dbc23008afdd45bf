// The console core's coverage timeline: recorded ranges as a recorder lists
// them, then the lookups playback asks of them. What it keeps is sorted and
// merged, and every lookup answers within what was asked.
#include <string>

#include "core/time.h"
#include "core/timeline.h"
#include "fuzz/harness/fuzz_values.h"
#include "util/json.h"

namespace {

void must(bool holds) {
    if (!holds) __builtin_trap();
}

// A list of ranges as JSON, or any text.
std::string ranges_text(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeRandomLengthString(4096);
    std::vector<core::Range> ranges(input.ConsumeIntegralInRange<std::size_t>(0, 512));
    for (auto& r : ranges) {
        r.start_ms = fuzzing::any_ms(input);
        r.end_ms = input.ConsumeBool() ? fuzzing::any_ms(input)
                                     : core::saturating_add(r.start_ms, input.ConsumeIntegralInRange(0, 60000));
    }
    return json::to_compact(ranges);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const core::Timeline timeline = core::Timeline::from_json(ranges_text(input));
    const auto& ranges = timeline.ranges();
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        must(ranges[i].start_ms < ranges[i].end_ms);
        if (i > 0) must(ranges[i].start_ms > core::saturating_add(ranges[i - 1].end_ms, 2000));
    }
    while (input.remaining_bytes() > 0) {
        const std::int64_t from = fuzzing::any_ms(input), to = fuzzing::any_ms(input);
        for (const auto& r : timeline.clip(from, to)) must(from <= r.start_ms && r.start_ms < r.end_ms && r.end_ms <= to);
        const std::int64_t recorded = timeline.recorded_ms(from, to);
        must(recorded >= 0);
        if (from <= to) must(recorded <= core::saturating_sub(to, from));
        if (auto next = timeline.next_start_after(from)) must(*next > from);
        if (auto prev = timeline.prev_end_before(from)) must(*prev <= from);
        const bool recorded_at = timeline.is_recorded(from, to);
        for (const auto& r : ranges)
            if (r.start_ms <= from && from < r.end_ms) must(recorded_at);
    }
    return 0;
}
