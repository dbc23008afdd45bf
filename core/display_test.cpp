// The display helpers' texts, shapes and steps, checked against exact values.
#include <gtest/gtest.h>

#include <cmath>

#include "core/camera.h"
#include "core/layout.h"
#include "core/ruler.h"
#include "core/time.h"
#include "core/units.h"

namespace {

constexpr double kNov14 = 1'700'000'000'000;  // 2023-11-14T22:13:20Z

// The input is a double so one table type can hold byte counts, bit rates and millisecond ages,
// and so NAN and INFINITY can stand beside ordinary values.
struct TextCase {
    double in;
    const char* out;
};

// Unit and number of decimals are chosen before rounding, so 999.7 gives "1000 B" rather than
// moving up to kB, and 99950 gives "100.0 kB" with the decimal of a value under 100. The nearest
// double to 1.005 lies a little below it, hence "1.00 kB" for 1005. Negative and non-finite sizes
// read as zero, and TB is the last unit, so 1e16 becomes "10000 TB".
TEST(DisplayHelpers, FormatBytesRoundsFromTheBinaryValueHalvesToEven) {
    const TextCase cases[] = {
        {0, "0 B"},           {-1, "0 B"},          {NAN, "0 B"},          {INFINITY, "0 B"},
        {0.5, "0 B"},         {1.5, "2 B"},         {2.5, "2 B"},          {999, "999 B"},
        {999.7, "1000 B"},    {1000, "1.00 kB"},    {1005, "1.00 kB"},     {1010, "1.01 kB"},
        {9995, "9.99 kB"},    {10000, "10.0 kB"},   {99950, "100.0 kB"},   {100000, "100 kB"},
        {999500, "1000 kB"},  {1e6, "1.00 MB"},     {2.5e9, "2.50 GB"},    {1e13, "10.0 TB"},
        {1e15, "1000 TB"},    {1e16, "10000 TB"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::format_bytes(c.in), c.out) << c.in;
}

// The switch looks at the raw rate: 999500 is still under a million and rounds to "1000 kbps".
// Whole kilobits round halves to even, so 1500 and 2500 both give 2.
TEST(DisplayHelpers, FormatBitrateSwitchesToMegabitsAtOneMillion) {
    const TextCase cases[] = {
        {-5, "0 kbps"},        {NAN, "0 kbps"},           {500, "0 kbps"},           {1499, "1 kbps"},
        {1500, "2 kbps"},      {2500, "2 kbps"},          {999500, "1000 kbps"},     {1e6, "1.0 Mbps"},
        {1049999, "1.0 Mbps"}, {1050000, "1.1 Mbps"},     {2e9, "2000.0 Mbps"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::format_bitrate(c.in), c.out) << c.in;
}

// Units are cut off, not rounded: 3599999 ms is one millisecond short of an hour and still reads
// "59m ago". A span shows at most two units and drops seconds from one minute up, so 61500 is
// "1m". Minutes after hours are padded to two digits, hours after days are not.
TEST(DisplayHelpers, AgoAndSpanCountWholeUnits) {
    const TextCase ago[] = {
        {-5000, "just now"}, {999, "just now"}, {1000, "1s ago"},   {45000, "45s ago"},
        {60000, "1m ago"},   {3599999, "59m ago"}, {3600000, "1h ago"}, {86400000, "1d ago"},
    };
    for (const auto& c : ago) EXPECT_EQ(core::format_ago(c.in), c.out) << c.in;
    const TextCase span[] = {
        {-1, "0s"},          {999, "0s"},          {59999, "59s"},       {61500, "1m"},
        {3600000, "1h 00m"}, {3660000, "1h 01m"},  {86399999, "23h 59m"}, {86400000, "1d 0h"},
        {90000000, "1d 1h"}, {190800000, "2d 5h"},
    };
    for (const auto& c : span) EXPECT_EQ(core::format_span(c.in), c.out) << c.in;
}

// The offset is in minutes. With 330, 22:13:20 plus 5 h 30 min passes midnight, so both the clock
// and the date change. A time of -1 must round down to the second before the epoch, not toward
// zero, and an extra 999 ms must not push the clock on.
TEST(DisplayHelpers, ClockAndDateFollowTheOffsetGiven) {
    struct Case {
        double ms;
        int offset;
        const char* clock;
        const char* date;
    };
    const Case cases[] = {
        {kNov14, 0, "22:13:20", "Nov 14, 2023"},
        {kNov14, 330, "03:43:20", "Nov 15, 2023"},
        {kNov14 + 999, -300, "17:13:20", "Nov 14, 2023"},
        {-1, 0, "23:59:59", "Dec 31, 1969"},
        {1704067200000, 0, "00:00:00", "Jan 1, 2024"},
        {951782400000, 0, "00:00:00", "Feb 29, 2000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::clock_label(c.ms, c.offset), c.clock) << c.ms;
        EXPECT_EQ(core::date_label(c.ms, c.offset), c.date) << c.ms;
    }
    // Milliseconds are kept here, unlike in the clock label, and one millisecond before the epoch
    // must borrow from the second and give .999.
    EXPECT_EQ(core::format_rfc3339(1700000000123), "2023-11-14T22:13:20.123Z");
    EXPECT_EQ(core::format_rfc3339(-1), "1969-12-31T23:59:59.999Z");
}

// The arguments act as capacity, amount used and growth per second: 5e11 left at 1e6 a second
// lasts 500000 s, about 5.79 days, which is cut to 5. An overfull disk has 0 days left, while no
// growth, no capacity or NAN gives no answer at all.
TEST(DisplayHelpers, DaysLeft) {
    EXPECT_EQ(core::days_left(1e12, 5e11, 1e6), 5);
    EXPECT_EQ(core::days_left(1e12, 2e12, 1e6), 0);
    EXPECT_EQ(core::days_left(1e12, 5e11, 0), std::nullopt);
    EXPECT_EQ(core::days_left(0, 0, 1e6), std::nullopt);
    EXPECT_EQ(core::days_left(NAN, 0, 1e6), std::nullopt);
}

// Empty cells are accepted when they allow larger tiles, so 3 tiles in a wide box take 2 by 2. The
// box's shape matters: 7 tiles take 3 by 3 at 1600x900 but 2 by 4 at 900x1600. No tiles still
// gives 1 by 1, and a box of zero or NAN size gives the same grid for 2 tiles as the square one.
TEST(DisplayHelpers, LayoutGridPicksTheLargestTilesFirstCandidateOnTies) {
    struct Case {
        std::uint32_t n;
        double w, h;
        std::uint32_t cols, rows;
    };
    const Case cases[] = {
        {0, 1600, 900, 1, 1},   {1, 1600, 900, 1, 1},   {2, 1600, 900, 2, 1},   {3, 1600, 900, 2, 2},
        {4, 1600, 900, 2, 2},   {5, 1600, 900, 3, 2},   {6, 1600, 900, 3, 2},   {7, 1600, 900, 3, 3},
        {9, 1600, 900, 3, 3},   {10, 1600, 900, 4, 3},  {12, 1600, 900, 4, 3},  {13, 1600, 900, 4, 4},
        {16, 1600, 900, 4, 4},  {100, 1600, 900, 10, 10}, {2, 1000, 1000, 1, 2}, {4, 1000, 1000, 2, 2},
        {5, 1000, 1000, 2, 3},  {12, 1000, 1000, 3, 4}, {3, 900, 1600, 1, 3},   {7, 900, 1600, 2, 4},
        {2, 0, 0, 1, 2},        {2, NAN, NAN, 1, 2},
    };
    for (const auto& c : cases) {
        const auto g = core::layout_grid(c.n, c.w, c.h);
        EXPECT_EQ(g.cols, c.cols) << c.n << " at " << c.w << "x" << c.h;
        EXPECT_EQ(g.rows, c.rows) << c.n << " at " << c.w << "x" << c.h;
    }
}

// The step is elapsed time over dwell, wrapped by the count: 40000 ms at 10 s is step 4, which
// wraps to 0 among 4. A count of zero must give 0 and not divide by it.
TEST(DisplayHelpers, TourStep) {
    EXPECT_EQ(core::tour_step(0, 40000, 10, 4), 0u);
    EXPECT_EQ(core::tour_step(0, 10000, 10, 4), 1u);
    EXPECT_EQ(core::tour_step(0, 9999.5, 10, 4), 1u);  // rounds half away from zero
    EXPECT_EQ(core::tour_step(0, 1500, 0, 4), 1u);     // dwell at least one second
    EXPECT_EQ(core::tour_step(5000, 0, 10, 4), 0u);    // a start in the future
    EXPECT_EQ(core::tour_step(0, 10000, 10, 0), 0u);
}

TEST(DisplayHelpers, ViewportKeepsThePointUnderThePointerAndCoversTheBox) {
    struct Case {
        core::Viewport out, expected;
    };
    // Zooming by 2 about the centre gives 0.5 - 0.5 * 2 = -0.5. In the capped case the point under
    // the pointer is (0.5 + 1) / 4 = 0.375, so the offset is 0.5 - 0.375 * 8 = -2.5, worked out
    // from the capped scale and not from 16. Offsets stay between 1 - scale and 0, which leaves no
    // room to pan at scale 1.
    const Case cases[] = {
        {core::viewport_zoom({1, 0, 0}, 0.5, 0.5, 2), {2, -0.5, -0.5}},
        {core::viewport_zoom({2, -0.5, -0.5}, 0, 0, 0.25), {1, 0, 0}},
        {core::viewport_zoom({4, -1, -1}, 0.5, 0.5, 4), {8, -2.5, -2.5}},  // scale capped at 8
        {core::viewport_pan({2, -0.5, -0.5}, 0.7, -0.7), {2, 0, -1}},
        {core::viewport_pan({1, 0, 0}, 0.3, 0.3), {1, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.out.scale, c.expected.scale);
        EXPECT_DOUBLE_EQ(c.out.tx, c.expected.tx);
        EXPECT_DOUBLE_EQ(c.out.ty, c.expected.ty);
    }
}

TEST(DisplayHelpers, RulerPicksTheFirstRowThatFitsAndLabelsMajors) {
    const auto minute = core::ruler(kNov14, kNov14 + 60000, 10, 0);
    // ASSERT stops the test here if the count is wrong, since the lines below index into the
    // ticks. One-second ticks over a minute make 61 because both ends are included.
    ASSERT_EQ(minute.size(), 61u);
    EXPECT_EQ(minute[0].t_ms, kNov14);
    EXPECT_TRUE(minute[10].major);
    EXPECT_EQ(minute[10].label, "22:13:30");
    EXPECT_FALSE(minute[1].major);
    EXPECT_EQ(minute[1].label, "");

    // One hour with at most 8 majors: minor 1 min, major 10 min, the date at midnight.
    const double start = 1700000000000 - 13 * 60000 - 20000;  // 22:00:00
    const double late = start + 90 * 60000;                   // 23:30:00
    const auto hour = core::ruler(late + 10000, late + 3600000 + 10000, 8, 0);
    EXPECT_EQ(hour[0].t_ms, late + 60000);  // the first whole minute at or after `from`
    std::vector<std::string> majors;
    for (const auto& t : hour)
        if (t.major) majors.push_back(t.label);
    // Majors every 5 minutes would make 12 in this hour, over the limit of 8; every 10 minutes
    // makes these 6.
    EXPECT_EQ(majors, (std::vector<std::string>{"23:40", "23:50", "Nov 15", "00:10", "00:20", "00:30"}));

    // Local time moves labels and the midnight date with the offset.
    const auto shifted = core::ruler(start, start + 3600000, 8, 60);
    EXPECT_EQ(shifted[0].label, "23:00");
    EXPECT_EQ(shifted[60].label, "Nov 15");

    // Weeks begin on Thursdays (multiples of 7 days from the epoch).
    const auto weeks = core::ruler(0, 30.0 * 86400000, 5, 0);
    EXPECT_TRUE(weeks[0].major);
    EXPECT_EQ(weeks[0].label, "Jan 1");
    EXPECT_FALSE(weeks[6].major);
    EXPECT_EQ(weeks[7].label, "Jan 8");

    // An empty time range and a limit of zero majors both give no ticks.
    EXPECT_TRUE(core::ruler(kNov14, kNov14, 10, 0).empty());
    EXPECT_TRUE(core::ruler(kNov14, kNov14 + 1000, 0, 0).empty());
}

// A lower-case connection state decides by itself, whatever the availability says. "Connected"
// with a capital is not such a state, so the result falls back to the availability, and there
// Unknown counts as offline.
TEST(DisplayHelpers, CameraStatusAndHiddenNames) {
    using core::Availability;
    EXPECT_EQ(core::camera_status("failed", Availability::Available), "offline");
    EXPECT_EQ(core::camera_status("connected", Availability::Unavailable), "online");
    EXPECT_EQ(core::camera_status("reconnecting", Availability::Unknown), "degraded");
    EXPECT_EQ(core::camera_status("Connected", Availability::Available), "online");
    EXPECT_EQ(core::camera_status("Connected", Availability::Unknown), "offline");
    EXPECT_EQ(core::camera_status(std::nullopt, Availability::Unavailable), "offline");
    // Names are compared whole and with their case, apart from a leading "~", which hides whatever
    // follows it.
    for (const char* hidden : {"all", "all_others", "~tmp", "~"}) EXPECT_TRUE(core::is_hidden_camera(hidden)) << hidden;
    for (const char* shown : {"", "All", "gate~", "all_other"}) EXPECT_FALSE(core::is_hidden_camera(shown)) << shown;
}

}  // namespace
