// The recorded time ranges of a camera (or of several joined), sorted and
// merged, with the lookups recorded playback asks of them. Every lookup is a
// bisection, since a list holds a camera's whole history.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace core {

struct Range {
    std::int64_t start_ms = 0;
    std::int64_t end_ms = 0;

    static constexpr std::string_view json_name = "TimeRange";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("start_ms", self.start_ms);
        v("end_ms", self.end_ms);
    }
    bool operator==(const Range&) const = default;
};

class Timeline {
public:
    Timeline() = default;
    // Drops empty ranges, sorts by start (stable) and merges holes of 2 s or less.
    explicit Timeline(std::vector<Range> ranges);
    // From JSON text (an array of ranges); anything unreadable is an empty timeline.
    static Timeline from_json(std::string_view text);

    const std::vector<Range>& ranges() const { return ranges_; }
    // The ranges that overlap [from, to), each cut to it.
    std::vector<Range> clip(std::int64_t from, std::int64_t to) const;
    std::int64_t recorded_ms(std::int64_t from, std::int64_t to) const;
    // The start of the first range that begins strictly after `t`.
    std::optional<std::int64_t> next_start_after(std::int64_t t) const;
    // The end of the last range that ends at or before `t`.
    std::optional<std::int64_t> prev_end_before(std::int64_t t) const;
    // Whether `t` is recorded: inside a range (ends excluded), or in the open
    // tail after the last range within two minutes before `now`.
    bool is_recorded(std::int64_t t, std::int64_t now) const;

private:
    std::size_t count_starting_at_or_before(std::int64_t t) const;
    std::vector<Range> ranges_;
};

}  // namespace core
