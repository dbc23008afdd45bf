// Values the console hands the core module, drawn from fuzz input as the
// page could send them: any double (not a number and the infinities
// included), taken to milliseconds as the module's exports take them.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>

#include "core/time.h"

namespace fuzzing {

inline double any_double(FuzzedDataProvider& input) {
    const auto bits = input.ConsumeIntegral<std::uint64_t>();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Mostly near one another, so that ranges, seeks and ticks meet; sometimes
// anything at all.
inline std::int64_t any_ms(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return core::saturating_ms(any_double(input));
    return input.ConsumeIntegralInRange<std::int64_t>(0, 4'000'000);
}

}  // namespace fuzzing
