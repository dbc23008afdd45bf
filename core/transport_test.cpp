#include "core/transport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using core::Timeline;
using core::Transport;

constexpr std::int64_t kNow = 1700000000000;
constexpr std::int64_t kDay = 86400000;

TEST(Transport, StartIsClampedToTheLookBackAndNow) {
    EXPECT_EQ(Transport(kNow - 10 * kDay, kNow).view(kNow).position_ms, kNow - 7 * kDay);
    Transport t(kNow - 10 * kDay, kNow);
    t.set_earliest(kNow - 20 * kDay);
    t.seek(kNow - 10 * kDay, kNow);
    EXPECT_EQ(t.view(kNow).position_ms, kNow - 10 * kDay);
    t.seek(kNow + 60000, kNow);
    const auto v = t.view(kNow);
    EXPECT_EQ(v.position_ms, kNow);
    EXPECT_TRUE(v.live);
}

TEST(Transport, RunsOnItsOwnAtSpeedInStepsOfAtMostFiveSeconds) {
    Transport t(kNow - 600000, kNow);
    t.set_speed(4);
    t.tick(kNow + 200);
    EXPECT_EQ(t.view(kNow + 200).position_ms, kNow - 600000 + 800);
    t.tick(kNow + 60200);  // a page that slept a minute
    EXPECT_EQ(t.view(kNow + 60200).position_ms, kNow - 600000 + 800 + 20000);
    // A video that drives the clock stops the free run.
    t.set_media_state("playing");
    t.tick(kNow + 60400);
    EXPECT_EQ(t.view(kNow + 60400).position_ms, kNow - 600000 + 20800);
}

TEST(Transport, PauseDoesNotJumpTheClockWhenPlayResumes) {
    Transport t(kNow - 600000, kNow);
    t.set_playing(false, kNow);
    t.tick(kNow + 60000);
    t.set_playing(true, kNow + 60000);
    t.tick(kNow + 60200);
    EXPECT_EQ(t.view(kNow + 60200).position_ms, kNow - 600000 + 200);
}

TEST(Transport, GapsAreLeftAfterFourHundredMilliseconds) {
    // Coverage: 10 min ago for a minute, then 5 min ago for a minute.
    const std::int64_t a = kNow - 600000, b = kNow - 300000;
    Transport t(a + 60000 + 10000, kNow);  // in the hole
    t.set_coverage(Timeline({{a, a + 60000}, {b, b + 60000}}));
    t.set_media_state("loading");  // the video drives: no free run
    EXPECT_TRUE(t.view(kNow).in_gap);
    t.tick(kNow + 200);
    t.tick(kNow + 599);
    EXPECT_EQ(t.view(kNow + 599).position_ms, a + 70000);
    t.tick(kNow + 600);
    EXPECT_EQ(t.view(kNow + 600).position_ms, b + 250);
    EXPECT_FALSE(t.view(kNow + 600).in_gap);

    // No later range: live.
    Transport after(b + 120000, kNow);
    after.set_coverage(Timeline({{a, a + 60000}}));
    after.set_playing(false, kNow);
    after.set_media_state("loading");
    after.set_playing(true, kNow);
    after.tick(kNow + 200);
    after.tick(kNow + 600);
    EXPECT_TRUE(after.view(kNow + 600).live);

    // An empty list is still a known coverage: everything behind the live edge is a gap.
    Transport empty(kNow - 60000, kNow);
    empty.set_coverage(Timeline::from_json("[]"));
    empty.set_media_state("loading");
    empty.tick(kNow);
    empty.tick(kNow + 400);
    EXPECT_EQ(empty.view(kNow + 400).position_ms, kNow + 400);

    // Just after the last range and within two minutes of now is not a gap.
    Transport tail(kNow - 60000, kNow);
    tail.set_coverage(Timeline({{a, kNow - 90000}}));
    EXPECT_FALSE(tail.view(kNow).in_gap);
}

TEST(Transport, MediaReportsWithinToleranceMoveTheClock) {
    Transport t(kNow - 600000, kNow);
    t.on_media_time(kNow - 600000 + 5000, kNow);
    EXPECT_EQ(t.view(kNow).position_ms, kNow - 600000);
    t.on_media_time(kNow - 600000 + 2500, kNow);
    EXPECT_EQ(t.view(kNow).position_ms, kNow - 600000 + 2500);
    t.set_speed(4);  // tolerance grows with speed: 4 s + 2 s
    t.on_media_time(kNow - 600000 + 8500, kNow);
    EXPECT_EQ(t.view(kNow).position_ms, kNow - 600000 + 8500);
    t.set_playing(false, kNow);
    t.on_media_time(kNow - 600000 + 9000, kNow);
    EXPECT_EQ(t.view(kNow).position_ms, kNow - 600000 + 8500);
}

TEST(Transport, BufferingFollowsTheVideo) {
    Transport t(kNow - 600000, kNow);
    EXPECT_FALSE(t.view(kNow).buffering);
    t.set_media_state("loading");
    EXPECT_TRUE(t.view(kNow).buffering);
    t.set_media_state("playing");
    t.on_media_time(kNow - 600000, kNow);
    EXPECT_FALSE(t.view(kNow + 1500).buffering);
    EXPECT_TRUE(t.view(kNow + 1501).buffering);
    t.set_playing(false, kNow);
    EXPECT_FALSE(t.view(kNow + 5000).buffering);
}

TEST(Transport, SpeedStepsAlongTheList) {
    struct Case {
        double from;
        double direction;
        double to;
    };
    const Case cases[] = {
        {16, 1, 16}, {0.25, -1, 0.25}, {1, 1, 2}, {1, -1, 0.5}, {3, 1, 8}, {3, -1, 2}, {3, 0, 4}, {1, 0, 1},
    };
    for (const auto& c : cases) {
        Transport t(kNow, kNow);
        t.set_speed(c.from);
        t.step_speed(c.direction);
        EXPECT_EQ(t.view(kNow).speed, c.to) << c.from << " by " << c.direction;
    }
    Transport t(kNow, kNow);
    t.set_speed(32);
    EXPECT_EQ(t.view(kNow).speed, 16);
    t.set_speed(0.1);
    EXPECT_EQ(t.view(kNow).speed, 0.25);
    t.set_speed(std::nan(""));
    EXPECT_EQ(t.view(kNow).speed, 0.25);
}

TEST(Transport, EndOfFootageLandsInTheNextRangeOrGoesLive) {
    const std::int64_t later = kNow - 10000;
    Transport t(kNow - 30000, kNow);
    t.set_coverage(Timeline({{kNow - 60000, kNow - 20000}, {later, kNow - 5000}}));
    t.on_end_of_footage(kNow - 20000, kNow - 5000, kNow);
    EXPECT_EQ(t.view(kNow).position_ms, later + 250);

    Transport near(kNow - 30000, kNow);
    near.set_coverage(Timeline({{kNow - 60000, kNow - 10000}, {kNow - 8000, kNow - 5000}}));
    near.on_end_of_footage(kNow - 10000, kNow + 5000, kNow);
    EXPECT_TRUE(near.view(kNow).live);

    Transport paused(kNow - 30000, kNow);
    paused.set_playing(false, kNow);
    paused.on_end_of_footage(kNow - 20000, kNow - 5000, kNow);
    EXPECT_EQ(paused.view(kNow).position_ms, kNow - 30000);
}

TEST(Transport, FootageEndingInsideRecordedTimeGoesOnWithTheNextWindow) {
    // One range from 20 min ago to 5 min ago, with holes of 1 s merged away,
    // and another from 2 min ago.
    const std::int64_t a = kNow - 1200000, b = kNow - 300000, c = kNow - 120000;
    struct Case {
        std::int64_t end;
        std::int64_t next;
        std::int64_t lands;
    };
    const Case cases[] = {
        {a + 100000, a + 114000, a + 114000},  // a missing window costs at most its own length
        {a + 300000, a + 315100, a + 315100},  // a hole the coverage merged: on after the window
        {b - 5000, b + 10000, c + 250},        // the next window lies after the range: the next range
        {b, b + 15000, c + 250},               // footage ended with its range: the next range
        {a + 100000, a + 100000, c + 250},     // nothing known after the end
    };
    for (const auto& k : cases) {
        Transport t(a + 90000, kNow);
        t.set_coverage(Timeline({{a, b}, {c, kNow - 60000}}));
        t.on_end_of_footage(k.end, k.next, kNow);
        EXPECT_EQ(t.view(kNow).position_ms, k.lands) << (k.end - a) << " " << (k.next - a);
    }
    // Before the coverage is known, an end far from now is taken for a missing window too.
    Transport unknown(a + 90000, kNow);
    unknown.on_end_of_footage(a + 100000, a + 115000, kNow);
    EXPECT_EQ(unknown.view(kNow).position_ms, a + 115000);
    unknown.on_end_of_footage(a + 120000, a + 120000, kNow);
    EXPECT_TRUE(unknown.view(kNow).live);
}

TEST(Transport, AFailedVideoHoldsTheClock) {
    Transport t(kNow - 600000, kNow);
    t.set_media_state("failed");
    t.tick(kNow + 200);
    t.tick(kNow + 3200);
    const auto v = t.view(kNow + 3200);
    EXPECT_EQ(v.position_ms, kNow - 600000);
    EXPECT_FALSE(v.buffering);
    t.set_media_state("none");
    t.tick(kNow + 3400);
    EXPECT_EQ(t.view(kNow + 3400).position_ms, kNow - 600000 + 200);
}

TEST(Transport, LiveFollowsNowWhilePlaying) {
    Transport t(kNow, kNow);
    t.tick(kNow + 200);
    EXPECT_EQ(t.view(kNow + 200).position_ms, kNow + 200);
    t.set_playing(false, kNow + 200);
    t.tick(kNow + 5000);
    EXPECT_FALSE(t.view(kNow + 5000).live);
    t.go_live(kNow + 5000);
    EXPECT_TRUE(t.view(kNow + 5000).live);
    EXPECT_TRUE(t.view(kNow + 5000).playing);
}

}  // namespace
