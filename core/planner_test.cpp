#include "core/planner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::MediaSnapshot;
using core::Planner;

constexpr std::int64_t kStart = 1700000000000;
constexpr double kAtStart = 691200;  // media seconds of the start position
constexpr std::int64_t kNow = 1800000000000;

MediaSnapshot snap(double t, std::vector<std::pair<double, double>> buffered, double rate = 1, bool appending = false) {
    return MediaSnapshot{t, std::move(buffered), rate, appending};
}

std::string json(const core::Commands& c) { return core::commands_json(c); }

// A planner that has opened at the start and received its first window.
Planner opened() {
    Planner p(kStart);
    (void)p.take_initial();
    (void)p.on_window(1, "data", snap(kAtStart, {}), kNow);
    return p;
}

TEST(Planner, OpensWithASeekToTheStart) {
    Planner p(kStart);
    EXPECT_EQ(json(p.take_initial()),
              R"([{"cmd":"hold"},{"cmd":"state","state":"loading"},)"
              R"({"cmd":"fetch","id":1,"start_ms":1700000000000,"duration_s":15}])");
    EXPECT_EQ(json(p.take_initial()), "[]");
    EXPECT_EQ(p.position_ms(kAtStart + 1.2345), kStart + 1235);
}

TEST(Planner, SnapshotsThatCannotBeReadAreEmpty) {
    const auto good = MediaSnapshot::from_json(R"({"current_time":3.5,"buffered":[[1,2],[4,9.5]],"appending":true})");
    EXPECT_EQ(good.current_time, 3.5);
    EXPECT_EQ(good.buffered, (std::vector<std::pair<double, double>>{{1, 2}, {4, 9.5}}));
    EXPECT_EQ(good.playback_rate, 1);
    EXPECT_TRUE(good.appending);
    for (const char* bad : {"", "null", R"({"current_time":null})", R"({"current_time":1,"buffered":[[1,2,3]]})"}) {
        const auto s = MediaSnapshot::from_json(bad);
        EXPECT_EQ(s.current_time, 0) << bad;
        EXPECT_TRUE(s.buffered.empty()) << bad;
        EXPECT_EQ(s.playback_rate, 0) << bad;
        EXPECT_FALSE(s.appending) << bad;
    }
}

TEST(Planner, SeeksWithinTheBufferOnlyMoveThePlayhead) {
    Planner p = opened();
    const auto buffered = snap(kAtStart + 2, {{kAtStart, kAtStart + 15}});
    EXPECT_EQ(json(p.seek(kStart + 5000, buffered)), R"([{"cmd":"set_current_time","t":691205.0}])");
    // 0.03 s before the range lands on its start.
    EXPECT_EQ(json(p.seek(kStart - 30, buffered)), R"([{"cmd":"set_current_time","t":691200.0}])");
}

TEST(Planner, ASeekAbortsTheFetchInFlightAndIgnoresItsLateOutcome) {
    Planner p(kStart);
    (void)p.take_initial();
    EXPECT_EQ(json(p.seek(kStart + 60000, snap(kAtStart, {}))),
              R"([{"cmd":"abort_fetch"},{"cmd":"hold"},{"cmd":"state","state":"loading"},)"
              R"({"cmd":"fetch","id":2,"start_ms":1700000060000,"duration_s":15}])");
    EXPECT_EQ(json(p.on_window(1, "data", snap(kAtStart, {}), kNow)), "[]");
    EXPECT_EQ(json(p.on_window(2, "data", snap(kAtStart, {}), kNow)),
              R"([{"cmd":"append","id":2,"timestamp_offset":691260.0}])");
}

TEST(Planner, EmptyWindowEndsTheFootageOnce) {
    Planner p(kStart);
    (void)p.take_initial();
    EXPECT_EQ(json(p.on_window(1, "empty", snap(kAtStart, {}), kNow)),
              R"([{"cmd":"end_of_footage","at_ms":1700000000000,"next_ms":1700000015000}])");
    EXPECT_EQ(json(p.tick(snap(kAtStart, {}), kNow)), "[]");
}

TEST(Planner, AFailedWindowIsRetriedThreeSecondsLaterFromWhereItWas) {
    Planner p(kStart);
    (void)p.take_initial();
    EXPECT_EQ(json(p.on_window(1, "timeout", snap(0, {}), kNow)), R"([{"cmd":"state","state":"failed"}])");
    EXPECT_EQ(json(p.tick(snap(0, {}), kNow + 2999)), "[]");
    EXPECT_EQ(json(p.tick(snap(0, {}), kNow + 3000)),
              R"([{"cmd":"hold"},{"cmd":"state","state":"loading"},)"
              R"({"cmd":"fetch","id":2,"start_ms":1700000000000,"duration_s":15}])");
}

// The first window arrived, was appended up to `end` seconds after the
// start and plays, and a tick has asked for the next one when it was wanted.
Planner appended(double end) {
    Planner p = opened();
    (void)p.on_appended(snap(kAtStart, {{kAtStart, kAtStart + end}}));
    (void)p.on_playing();
    (void)p.tick(snap(kAtStart, {{kAtStart, kAtStart + end}}), kNow);
    return p;
}

TEST(Planner, FetchesAheadTwentyFiveSecondsTimesTheRate) {
    // 30 s buffered ahead: enough at rate 1, not at rate 2 (50 s wanted).
    Planner p = appended(31);
    EXPECT_EQ(json(p.tick(snap(kAtStart + 1, {{kAtStart, kAtStart + 31}}, 1), kNow)), "[]");
    EXPECT_EQ(json(p.tick(snap(kAtStart + 1, {{kAtStart, kAtStart + 31}}, 2), kNow)),
              R"([{"cmd":"fetch","id":2,"start_ms":1700000030000,"duration_s":15}])");
    // Once a window arrives, the next one overlaps the buffered end by a second.
    (void)p.on_window(2, "data", snap(kAtStart + 1, {}), kNow);
    EXPECT_EQ(json(p.on_appended(snap(kAtStart + 1, {{kAtStart, kAtStart + 45}}, 2))),
              R"([{"cmd":"fetch","id":3,"start_ms":1700000044000,"duration_s":15}])");
}

TEST(Planner, ShortWindowsStepPastTheEndThenEndTheFootage) {
    Planner p = opened();
    // The first window delivered only 5 s: once it shows, the next starts 100 ms after the buffered end.
    EXPECT_EQ(json(p.on_appended(snap(kAtStart, {{kAtStart, kAtStart + 5}}))), R"([{"cmd":"set_current_time","t":691200.0}])");
    (void)p.on_playing();
    EXPECT_EQ(json(p.tick(snap(kAtStart, {{kAtStart, kAtStart + 5}}), kNow)),
              R"([{"cmd":"fetch","id":2,"start_ms":1700000005100,"duration_s":15}])");
    (void)p.on_window(2, "data", snap(kAtStart, {{kAtStart, kAtStart + 5}}), kNow);
    // It added 0.3 s: the footage ends there, and nothing more is fetched;
    // footage may go on with the window after that last one.
    EXPECT_EQ(json(p.on_appended(snap(kAtStart + 4, {{kAtStart, kAtStart + 5.3}}))), "[]");
    EXPECT_EQ(json(p.tick(snap(kAtStart + 5.2, {{kAtStart, kAtStart + 5.3}}), kNow)),
              R"([{"cmd":"end_of_footage","at_ms":1700000005300,"next_ms":1700000020100}])");
}

TEST(Planner, HopsGapsUpToThirtySecondsAndTellsOfLongOnes) {
    struct Case {
        double hole;
        const char* commands;
    };
    const Case cases[] = {
        {10, R"([{"cmd":"set_current_time","t":691225.001},{"cmd":"skip","to_ms":1700000025000}])"},
        {1, R"([{"cmd":"set_current_time","t":691216.001}])"},
        {40, "[]"},
    };
    for (const auto& c : cases) {
        // The second window came back empty: nothing more is fetched, and the
        // end of the first range has been reported already.
        Planner p = appended(15);
        EXPECT_EQ(json(p.on_window(2, "empty", snap(kAtStart + 14.95, {{kAtStart, kAtStart + 15}}), kNow)),
                  R"([{"cmd":"end_of_footage","at_ms":1700000015000,"next_ms":1700000029000}])");
        const auto s = snap(kAtStart + 14.95, {{kAtStart, kAtStart + 15}, {kAtStart + 15 + c.hole, kAtStart + 100}});
        const std::string out = json(p.tick(s, kNow));
        EXPECT_EQ(out, c.commands) << c.hole;
    }
}

TEST(Planner, EvictsOnlyWhatLiesMoreThanFortyFiveSecondsBehind) {
    const auto after_playing = [](const MediaSnapshot& s) {
        Planner p = appended(15);
        return json(p.on_appended(s));
    };
    const auto out = after_playing(snap(kAtStart + 50, {{kAtStart, kAtStart + 60}}));
    EXPECT_NE(out.find(R"({"cmd":"evict","end":691205.0})"), std::string::npos) << out;
    EXPECT_EQ(after_playing(snap(kAtStart + 50, {{kAtStart + 10, kAtStart + 60}})).find("evict"), std::string::npos);
    EXPECT_EQ(after_playing(snap(kAtStart + 50, {{kAtStart, kAtStart + 60}}, 1, true)).find("evict"), std::string::npos);
}

TEST(Planner, WaitingAndPlayingReportState) {
    Planner p(kStart);
    (void)p.take_initial();
    EXPECT_EQ(json(p.on_waiting(snap(kAtStart, {}))), R"([{"cmd":"state","state":"loading"}])");
    EXPECT_EQ(json(p.on_playing()), R"([{"cmd":"state","state":"playing"}])");
}

TEST(Planner, ASeekBeforeItsOriginAsksForANewPlayer) {
    Planner p(kStart);
    (void)p.take_initial();
    const std::int64_t nine_days_back = kStart - 9 * 86400000LL;
    EXPECT_EQ(json(p.seek(nine_days_back, snap(kAtStart, {}))),
              R"([{"cmd":"abort_fetch"},{"cmd":"recreate","start_ms":1699222400000}])");
    // The old planner is finished; the new one plays from there.
    EXPECT_EQ(json(p.tick(snap(kAtStart, {}), kNow)), "[]");
    Planner fresh(nine_days_back);
    EXPECT_EQ(json(fresh.take_initial()),
              R"([{"cmd":"hold"},{"cmd":"state","state":"loading"},)"
              R"({"cmd":"fetch","id":1,"start_ms":1699222400000,"duration_s":15}])");
}

TEST(Planner, AHoleInsideAWindowIsCrossedAndFetchingGoesOnAfterTheWindow) {
    // The first window held a 1 s hole at 10 s: the next window starts where
    // this one ended (less the overlap), not at the hole.
    Planner p = opened();
    const auto holed = snap(kAtStart, {{kAtStart, kAtStart + 10}, {kAtStart + 11, kAtStart + 15}});
    (void)p.on_appended(holed);
    (void)p.on_playing();
    EXPECT_EQ(json(p.tick(holed, kNow)), R"([{"cmd":"fetch","id":2,"start_ms":1700000014000,"duration_s":15}])");
    // Stalled at the hole with that window still on its way: on at once, silently, with no state.
    const auto at_hole = snap(kAtStart + 9.95, holed.buffered);
    EXPECT_EQ(json(p.on_waiting(at_hole)), R"([{"cmd":"set_current_time","t":691211.001}])");
    // The element waits again while it moves there: still no stop to tell of.
    EXPECT_EQ(json(p.on_waiting(snap(kAtStart + 11.001, holed.buffered))), "[]");
    // The playhead meets a hole the windows have not reached yet: that one waits for them.
    Planner q = opened();
    const auto unfetched = snap(kAtStart, {{kAtStart, kAtStart + 15}, {kAtStart + 20, kAtStart + 40}});
    (void)q.on_appended(unfetched);
    (void)q.on_playing();
    (void)q.tick(unfetched, kNow);
    EXPECT_EQ(json(q.on_waiting(snap(kAtStart + 14.95, unfetched.buffered))), R"([{"cmd":"state","state":"loading"}])");
}

TEST(Planner, ASeekAsksOnlyForItsTargetAndMovesThePlayheadOnceItIsIn) {
    // Playing at 100 s with footage buffered up to 140 s; a seek to 400 s.
    Planner p = appended(15);
    (void)p.on_window(2, "data", snap(kAtStart + 100, {}), kNow);
    const std::vector<std::pair<double, double>> old{{kAtStart + 60, kAtStart + 140}};
    const auto seek = json(p.seek(kStart + 400000, snap(kAtStart + 100, old)));
    EXPECT_EQ(seek, R"([{"cmd":"hold"},{"cmd":"state","state":"loading"},)"
                    R"({"cmd":"fetch","id":3,"start_ms":1700000400000,"duration_s":15}])");
    // Until the target's window is in, the element still reads the old time: nothing is asked for it.
    EXPECT_EQ(json(p.tick(snap(kAtStart + 100.2, old), kNow)), "[]");
    EXPECT_EQ(json(p.on_window(3, "data", snap(kAtStart + 100.2, old), kNow)),
              R"([{"cmd":"append","id":3,"timestamp_offset":691600.0}])");
    auto in = old;
    in.emplace_back(kAtStart + 400, kAtStart + 415);
    // What lies far behind the new position goes; once the element plays the
    // target, the next window asked for is the one after the target's.
    EXPECT_EQ(json(p.on_appended(snap(kAtStart + 100.3, in))),
              R"([{"cmd":"set_current_time","t":691600.0},{"cmd":"evict","end":691555.0}])");
    EXPECT_EQ(json(p.tick(snap(kAtStart + 400, in), kNow)), "[]");
    (void)p.on_playing();
    EXPECT_EQ(json(p.tick(snap(kAtStart + 400, in), kNow)), R"([{"cmd":"fetch","id":4,"start_ms":1700000414000,"duration_s":15}])");
}

TEST(Planner, AnEmptyWindowAtASeekTargetEndsTheFootageThere) {
    Planner p = appended(15);
    const std::vector<std::pair<double, double>> old{{kAtStart, kAtStart + 15}};
    (void)p.seek(kStart + 400000, snap(kAtStart + 5, old));
    // Not where the element still is (5 s), but at the target, and the next window after it.
    EXPECT_EQ(json(p.on_window(3, "empty", snap(kAtStart + 5.1, old), kNow)),
              R"([{"cmd":"end_of_footage","at_ms":1700000400000,"next_ms":1700000415000}])");
    EXPECT_EQ(json(p.tick(snap(kAtStart + 5.2, old), kNow)), "[]");
}

TEST(Planner, AtHighSpeedAStallShortOfTheEndIsTheEnd) {
    struct Case {
        double rate;
        double short_of_end;
        bool ended;
    };
    // The element stalls further before its buffered end the faster it plays.
    const Case cases[] = {{1, 0.2, true}, {1, 0.3, false}, {4, 0.32, true}, {16, 1.05, true}, {16, 5, false}};
    for (const auto& c : cases) {
        Planner p = appended(15);
        (void)p.on_window(2, "empty", snap(kAtStart + 1, {{kAtStart, kAtStart + 15}}), kNow);
        const std::string out = json(p.tick(snap(kAtStart + 15 - c.short_of_end, {{kAtStart, kAtStart + 15}}, c.rate), kNow));
        EXPECT_EQ(out.find("end_of_footage") != std::string::npos, c.ended) << c.rate << " " << c.short_of_end << " " << out;
    }
}

}  // namespace
