// Stopping, starting and waiting, walked through on a clock that moves only
// when slept on, against a unit that plays back a list of states.
#include "service/service_control.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/fake_systemd.h"

namespace service {
namespace {

using namespace std::chrono_literals;

// Gives its states one query at a time, the last one for ever after.
class ScriptedUnit final : public platform::ServiceUnit {
public:
    // The list must hold at least one state, because each query reads its front.
    explicit ScriptedUnit(std::deque<std::string> states) : states_(std::move(states)) {}
    util::Result<platform::UnitStatus> query() override {
        ++queries;
        // The "error" entry is not taken off the list, so once it is reached every later query
        // fails too.
        if (states_.front() == "error") return util::fail("Access denied");
        platform::UnitStatus s;
        s.active_state = states_.front();
        if (states_.size() > 1) states_.pop_front();
        return s;
    }
    util::Result<void> request_stop() override {
        // Counted before the refusal, so a refused request still shows up as one that was sent.
        ++stops;
        if (refuse) return util::fail("Access denied");
        return {};
    }
    util::Result<void> request_start() override {
        ++starts;
        if (refuse) return util::fail("Access denied");
        return {};
    }
    int queries = 0, stops = 0, starts = 0;
    bool refuse = false;

private:
    std::deque<std::string> states_;
};

// The state after `n` looks 250 ms apart: `n` "activating" answers, then `last`.
std::deque<std::string> pending_then(int n, const std::string& pending, const std::string& last) {
    // With n = 2 the list is pending, pending, last: the third query is the first to see `last`,
    // and the unit then repeats it.
    std::deque<std::string> states(static_cast<std::size_t>(n), pending);
    states.push_back(last);
    return states;
}

TEST(ServiceControl, StopAndStartSteps) {
    enum class Step { Stop, Start };
    struct Case {
        const char* what;
        Step step;
        std::deque<std::string> states;
        bool refuse;
        ControlResult result;
        int requests;
    };
    // The first state in each row is used up by the look that comes before the request; the wait
    // sees the ones after it. In the refused stop, "active" leads to the request and "inactive"
    // then ends the wait at its first look, so the refusal doesn't matter. In the last row
    // "failed" reads as stopped, which is not the state wanted, so the wait polls on until its
    // limit instead of failing early.
    const Case table[] = {
        {"stop on a stopped unit sends nothing", Step::Stop, {"inactive"}, false, kControlDone, 0},
        {"stop on a failed unit sends nothing", Step::Stop, {"failed"}, false, kControlDone, 0},
        {"start on a running unit sends nothing", Step::Start, {"active"}, false, kControlDone, 0},
        {"stop waits for the unit", Step::Stop, {"active", "deactivating", "deactivating", "inactive"}, false,
         kControlDone, 1},
        {"start waits for the unit", Step::Start, {"inactive", "activating", "active"}, false, kControlDone, 1},
        {"a refused stop is judged by the wait", Step::Stop, {"active", "inactive"}, true, kControlDone, 1},
        {"a refused start fails at once", Step::Start, {"inactive"}, true, kControlFailed, 1},
        {"an unreadable unit fails", Step::Stop, {"error"}, false, kControlFailed, 0},
        {"a unit that stops answering fails", Step::Start, {"inactive", "activating", "error"}, false,
         kControlFailed, 1},
        {"a start that ends failed times out", Step::Start, {"inactive", "activating", "failed"}, false,
         kControlTimedOut, 1},
    };
    for (const auto& c : table) {
        ScriptedUnit unit(c.states);
        unit.refuse = c.refuse;
        testing_support::FakeClock clock;
        const ControlResult r = c.step == Step::Stop ? stop_service(unit, clock) : start_service(unit, clock);
        EXPECT_EQ(r, c.result) << c.what;
        // The request count tells "already there" from "got there": both give kControlDone, but
        // only the second may have sent something.
        EXPECT_EQ(c.step == Step::Stop ? unit.stops : unit.starts, c.requests) << c.what;
        // A step must never send the opposite request.
        EXPECT_EQ(c.step == Step::Stop ? unit.starts : unit.stops, 0) << c.what;
    }
}

TEST(ServiceControl, WaitGivesUpOnlyWhenALookAfterTheMinuteStillDisagrees) {
    // Looks at 0 s, 0.25 s, ... 60 s and 60.25 s: 242 in all; the last one
    // is the first made after the limit.
    constexpr int kLooksWithinLimit = 241;
    struct Case {
        int pending_looks;
        ControlResult result;
        int queries;
    };
    // 60 s at 250 ms is 240 intervals, which with the look at 0 s makes 241 looks. With 241
    // pending answers the 242nd look, at 60.25 s, finds "active" and is done, because the state is
    // compared before the time. With 242 pending answers that same look still disagrees and the
    // wait gives up, so 10000 pending answers cost no more queries than 242.
    const Case table[] = {
        {0, kControlDone, 1},
        {kLooksWithinLimit, kControlDone, kLooksWithinLimit + 1},
        {kLooksWithinLimit + 1, kControlTimedOut, kLooksWithinLimit + 1},
        {10000, kControlTimedOut, kLooksWithinLimit + 1},
    };
    for (const auto& c : table) {
        ScriptedUnit unit(pending_then(c.pending_looks, "activating", "active"));
        testing_support::FakeClock clock;
        const auto start = clock.now();
        EXPECT_EQ(wait_for_service_state(unit, ServiceState::Running, clock), c.result) << c.pending_looks;
        EXPECT_EQ(unit.queries, c.queries) << c.pending_looks;
        // The wait may overrun its limit by one poll interval at most: 60.25 s on this clock.
        EXPECT_LE(clock.now() - start, kStateWaitLimit + kStatePollInterval);
    }
}

}  // namespace
}  // namespace service
