/*
 * Tests range merging through JSON texts, then the lookups on small hand-made timelines. The
 * values sit on or right beside the boundaries, where an inclusive and an exclusive comparison
 * would differ, and some sit near the 64-bit limits.
 */
#include "core/timeline.h"

#include <gtest/gtest.h>

#include "util/json.h"

namespace {

using core::Range;
using core::Timeline;

// Goes from JSON to a timeline and back, so a case can state its result as compact text.
std::string ranges_of(std::string_view json) { return json::to_compact(Timeline::from_json(json).ranges()); }

TEST(Timeline, DropsSortsAndMergesHolesOfTwoSecondsOrLess) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Holes of 1500 and 2000 ms close, while one of 2001 ms stays. In the fourth case the range up
    // to 9000 swallows a later-starting one listed before it, and the empty range is dropped. The
    // case near the 64-bit maximum would overflow if the merge distance were added plainly. A
    // single fractional time makes the whole array unreadable.
    const Case cases[] = {
        {R"([{"start_ms":0,"end_ms":1000},{"start_ms":2500,"end_ms":4000}])", R"([{"start_ms":0,"end_ms":4000}])"},
        {R"([{"start_ms":0,"end_ms":1000},{"start_ms":3000,"end_ms":4000}])", R"([{"start_ms":0,"end_ms":4000}])"},
        {R"([{"start_ms":0,"end_ms":1000},{"start_ms":3001,"end_ms":4000}])",
         R"([{"start_ms":0,"end_ms":1000},{"start_ms":3001,"end_ms":4000}])"},
        {R"([{"start_ms":5000,"end_ms":6000},{"start_ms":0,"end_ms":9000},{"start_ms":7,"end_ms":7}])",
         R"([{"start_ms":0,"end_ms":9000}])"},
        {R"([{"start_ms":10000,"end_ms":11000},{"start_ms":0,"end_ms":1000}])",
         R"([{"start_ms":0,"end_ms":1000},{"start_ms":10000,"end_ms":11000}])"},
        {R"([{"start_ms":9223372036854775000,"end_ms":9223372036854775807},{"start_ms":9223372036854775806,"end_ms":9223372036854775807}])",
         R"([{"start_ms":9223372036854775000,"end_ms":9223372036854775807}])"},
        {"not json", "[]"},
        {R"({"start_ms":0,"end_ms":1})", "[]"},
        {R"([{"start_ms":0.5,"end_ms":1}])", "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(ranges_of(c.in), c.out) << c.in;
}

TEST(Timeline, QueriesBisectTheMergedList) {
    // The holes, 4000 and 12000 ms wide, are too large to merge, so the three ranges stay
    // separate.
    const Timeline t({{0, 1000}, {5000, 8000}, {20000, 30000}});
    EXPECT_EQ(t.clip(500, 6000), (std::vector<Range>{{500, 1000}, {5000, 6000}}));
    // The window fills the hole exactly: the first range ends where it begins and the second
    // starts where it ends, so both are left out.
    EXPECT_EQ(t.clip(1000, 5000), std::vector<Range>{});
    EXPECT_EQ(t.clip(-100, 100000), t.ranges());
    // 500 ms from the first range plus 1000 ms from the second.
    EXPECT_EQ(t.recorded_ms(500, 6000), 1500);
    EXPECT_EQ(t.recorded_ms(1000, 5000), 0);
    // A window inside one range, given backwards or empty, holds nothing.
    EXPECT_EQ(t.clip(7000, 6000), std::vector<Range>{});
    EXPECT_EQ(t.clip(6000, 6000), std::vector<Range>{});
    EXPECT_EQ(t.recorded_ms(7000, 6000), 0);
    // A range as long as time can count stays counted, not wrapped around.
    const Timeline all({{INT64_MIN + 1, INT64_MAX}});
    // The true length exceeds a signed 64-bit integer, so the result is held at the maximum.
    EXPECT_EQ(all.recorded_ms(INT64_MIN, INT64_MAX), INT64_MAX);

    EXPECT_EQ(t.next_start_after(5000), 20000);  // strictly after a range's start
    EXPECT_EQ(t.next_start_after(4999), 5000);
    EXPECT_EQ(t.next_start_after(-1), 0);
    EXPECT_EQ(t.next_start_after(20000), std::nullopt);
    EXPECT_EQ(t.prev_end_before(8000), 8000);  // at or before
    // 7999 is still inside the second range, so the end found is that of the first.
    EXPECT_EQ(t.prev_end_before(7999), 1000);
    EXPECT_EQ(t.prev_end_before(999), std::nullopt);
}

TEST(Timeline, CoveredIsHalfOpenWithARunningTail) {
    const Timeline t({{0, 1000}, {5000, 8000}});
    struct Case {
        std::int64_t t, now;
        bool covered;
    };
    // 1000 and 3000 fall in the hole, which the tail does not cover. For 8000 the tail reaches
    // back exactly 120000 ms from 128000 and misses by one at 128001. What counts is the distance
    // to `now`, not to the last range: 90000 is recorded although footage ends at 8000.
    const Case cases[] = {
        {0, 100000, true},      {999, 100000, true},   {1000, 100000, false},  {3000, 100000, false},
        {8000, 100000, true},   {8000, 128000, true},  {8000, 128001, false},  {90000, 100000, true},
        {100000, 100000, true}, {100001, 100000, false}, {-1, 100000, false},
    };
    for (const auto& c : cases) EXPECT_EQ(t.is_recorded(c.t, c.now), c.covered) << c.t << " at " << c.now;
    // Without ranges there is no last end to measure from, so even a time equal to `now` is not
    // recorded.
    const Timeline empty;
    EXPECT_FALSE(empty.is_recorded(0, 0));
    EXPECT_EQ(empty.next_start_after(0), std::nullopt);
    EXPECT_EQ(empty.prev_end_before(0), std::nullopt);
    EXPECT_EQ(empty.recorded_ms(0, 1000), 0);
    EXPECT_TRUE(empty.clip(0, 1000).empty());
}

}  // namespace
