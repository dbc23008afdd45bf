/*
 * Normalises recorded ranges once, on construction, and answers lookups from the result. After
 * merging, ranges are disjoint and both their starts and their ends ascend, which lets some
 * lookups bisect by start and others by end. The sums that could pass the 64-bit limits are
 * saturated.
 */
#include "core/timeline.h"

#include <algorithm>

#include "core/time.h"
#include "util/json.h"

namespace core {

namespace {

// Holes this short are recording hiccups, never gaps worth showing or skipping.
constexpr std::int64_t kMergeWithinMs = 2000;
// A recording still running has not reported its newest footage yet.
constexpr std::int64_t kOpenTailMs = 120000;

}  // namespace

// Sorting has to precede merging, since each range is compared with the last kept one alone. The
// larger end wins, so a range lying inside an earlier one does not shorten it.
Timeline::Timeline(std::vector<Range> ranges) {
    std::erase_if(ranges, [](const Range& r) { return r.end_ms <= r.start_ms; });
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Range& a, const Range& b) { return a.start_ms < b.start_ms; });
    for (const Range& r : ranges) {
        if (!ranges_.empty() && r.start_ms <= saturating_add(ranges_.back().end_ms, kMergeWithinMs))
            ranges_.back().end_ms = std::max(ranges_.back().end_ms, r.end_ms);
        else
            ranges_.push_back(r);
    }
}

Timeline Timeline::from_json(std::string_view text) {
    auto ranges = json::decode<std::vector<Range>>(text);
    return ranges ? Timeline(std::move(*ranges)) : Timeline();
}

// The count doubles as an index: it points at the first range starting after `t`, and the one
// before it is the sole candidate to contain `t`.
std::size_t Timeline::count_starting_at_or_before(std::int64_t t) const {
    return static_cast<std::size_t>(
        std::upper_bound(ranges_.begin(), ranges_.end(), t, [](std::int64_t v, const Range& r) { return v < r.start_ms; }) -
        ranges_.begin());
}

std::vector<Range> Timeline::clip(std::int64_t from, std::int64_t to) const {
    std::vector<Range> out;
    // An empty or backward window holds nothing, rather than a range cut backwards.
    if (to <= from) return out;
    // Skips ranges ending at or before `from`; the next one may have begun earlier and is then
    // cut.
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), from,
                               [](std::int64_t v, const Range& r) { return v < r.end_ms; });
    for (; it != ranges_.end() && it->start_ms < to; ++it)
        out.push_back({std::max(it->start_ms, from), std::min(it->end_ms, to)});
    return out;
}

// Clipped ranges never overlap, so no time is counted twice.
std::int64_t Timeline::recorded_ms(std::int64_t from, std::int64_t to) const {
    std::int64_t total = 0;
    for (const Range& r : clip(from, to)) total = saturating_add(total, saturating_sub(r.end_ms, r.start_ms));
    return total;
}

std::optional<std::int64_t> Timeline::next_start_after(std::int64_t t) const {
    const std::size_t k = count_starting_at_or_before(t);
    if (k < ranges_.size()) return ranges_[k].start_ms;
    return std::nullopt;
}

std::optional<std::int64_t> Timeline::prev_end_before(std::int64_t t) const {
    // Bisects by end, so k counts the ranges that are over by `t`; a range still containing `t` is
    // not among them.
    const auto k = std::upper_bound(ranges_.begin(), ranges_.end(), t,
                                    [](std::int64_t v, const Range& r) { return v < r.end_ms; }) -
                   ranges_.begin();
    if (k > 0) return ranges_[static_cast<std::size_t>(k) - 1].end_ms;
    return std::nullopt;
}

bool Timeline::is_recorded(std::int64_t t, std::int64_t now) const {
    if (ranges_.empty()) return false;
    const std::size_t k = count_starting_at_or_before(t);
    if (k > 0 && t < ranges_[k - 1].end_ms) return true;
    // With the last end at 300000 and now at 500000, 380000 counts as recorded and 379999 does
    // not. A hole between earlier ranges never qualifies, and neither does a time after `now`.
    return t >= ranges_.back().end_ms && t <= now && saturating_sub(now, t) <= kOpenTailMs;
}

}  // namespace core
