// The time ruler of the playback timeline: tick positions and their labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Tick {
    std::int64_t t_ms;  // UTC
    bool major;
    std::string label;  // empty on minor ticks

    static constexpr std::string_view json_name = "Tick";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("t_ms", self.t_ms);
        v("major", self.major);
        v("label", self.label);
    }
};

// Ticks from `from_ms` to `to_ms` with at most about `max_major` labelled
// ones, in local time `offset_minutes` east of UTC.
std::vector<Tick> ruler(double from_ms, double to_ms, std::uint32_t max_major, int offset_minutes);

}  // namespace core
