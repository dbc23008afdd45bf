// The tray's status rounds: what the line says, which items are enabled and
// which recorder requests are made, for the service states and recorder
// answers a round can meet.
#include "tray/status_poll.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tray {
namespace {

// What the fake recorder answers in one case. The answers are kept as JSON text, so each request
// goes through the real parser and the real field lookups.
struct Answers {
    ServiceSummary service;
    std::optional<std::string> health;    // JSON text; none: the request failed
    std::optional<std::string> forecast;  // likewise
};

// Stands in for the service and the recorder's local API, and notes which paths were requested and
// in what order.
struct FakeRecorder {
    Answers answers;
    std::vector<std::string> asked;

    // The returned functions hold a pointer to this object, so it must outlive them. They read
    // `answers` at call time, which lets a test change the answers between two rounds.
    TrayDeps deps() {
        TrayDeps d;
        d.read_service_status = [this] { return answers.service; };
        d.local_api_json = [this](const net::RecorderPath& path) -> std::optional<json::Value> {
            // Noted before the answer is chosen, so a request that then fails still counts as
            // made.
            asked.push_back(path.text());
            // Any path other than the health path gets the forecast text; the check of `asked` is
            // what catches a wrong path.
            const auto& text = path == kHealthPath ? answers.health : answers.forecast;
            if (!text) return std::nullopt;
            auto parsed = json::parse(*text);
            // Malformed text here is a mistake in the test case, so it fails the test instead of
            // passing silently as an unreachable recorder.
            EXPECT_TRUE(parsed.ok()) << *text;
            return parsed ? std::optional<json::Value>(*parsed) : std::nullopt;
        };
        return d;
    }
};

const ServiceSummary kRunning{true, "running"};

// Runs one full round per case, from the raw answers to the finished status, so request logic,
// JSON lookup and wording are checked together.
TEST(TrayStatusRound, StatusLineAndItemsForEachStateAndAnswer) {
    struct Case {
        const char* what;
        Answers answers;
        TrayStatus expected;
    };
    // The cases cover the wording (1 gives "1 camera" and "1 day", 0 gives the plural), the
    // fallback from the top-level count to the nested one, and readings that drop out without
    // taking the rest of the line with them. With volumes at 12.7 and 30 days, the smaller is
    // picked and rounded down, giving 12. The last cases pin the two flags: restart is enabled
    // whenever the service is installed, the console only while it is running.
    const Case cases[] = {
        {"camera count and the smaller of two volumes",
         {kRunning, R"({"cameras_total":4})", R"({"volumes":[{"days_until_full":12.7},{"days_until_full":30}]})"},
         {"Running \u00b7 4 cameras \u00b7 12 days left", true, true}},
        {"one camera, one day",
         {kRunning, R"({"cameras_total":1})", R"({"volumes":[{"days_until_full":1.9}]})"},
         {"Running \u00b7 1 camera \u00b7 1 day left", true, true}},
        {"nested count only, no forecast",
         {kRunning, R"({"status":"ok","health":{"cameras_total":0}})", std::nullopt},
         {"Running \u00b7 0 cameras", true, true}},
        {"a negative top-level count falls back to the nested one",
         {kRunning, R"({"cameras_total":-2,"health":{"cameras_total":3}})", std::nullopt},
         {"Running \u00b7 3 cameras", true, true}},
        {"fractions, texts and negatives are no count",
         {kRunning, R"({"cameras_total":4.5,"health":{"cameras_total":"4"}})", std::nullopt},
         {"Running", true, true}},
        {"negative days are 0",
         {kRunning, std::nullopt, R"({"volumes":[{"days_until_full":-3}]})"},
         {"Running \u00b7 0 days left", true, true}},
        {"less than a day is 0",
         {kRunning, std::nullopt, R"({"volumes":[{"days_until_full":0.4}]})"},
         {"Running \u00b7 0 days left", true, true}},
        {"days beyond the largest unsigned number",
         {kRunning, std::nullopt, R"({"volumes":[{"days_until_full":1e30}]})"},
         {"Running \u00b7 18446744073709551615 days left", true, true}},
        {"volumes without a numeric days_until_full are skipped",
         {kRunning, std::nullopt,
          R"({"volumes":[{"name":"a"},{"days_until_full":null},{"days_until_full":"2"},{"days_until_full":7}]})"},
         {"Running \u00b7 7 days left", true, true}},
        {"both unreachable or not JSON", {kRunning, std::nullopt, std::nullopt}, {"Running", true, true}},
        {"empty volumes", {kRunning, std::nullopt, R"({"volumes":[]})"}, {"Running", true, true}},
        {"no volumes", {kRunning, std::nullopt, R"({"disks":[]})"}, {"Running", true, true}},
        {"volumes not a list",
         {kRunning, std::nullopt, R"({"volumes":{"days_until_full":3}})"},
         {"Running", true, true}},
        {"answers that are not objects", {kRunning, "[4]", "[]"}, {"Running", true, true}},
        {"stopped", {{true, "stopped"}, std::nullopt, std::nullopt}, {"Stopped", true, false}},
        {"starting", {{true, "starting"}, std::nullopt, std::nullopt}, {"Starting", true, false}},
        {"stopping", {{true, "stopping"}, std::nullopt, std::nullopt}, {"Stopping", true, false}},
        {"not installed",
         {{false, "not_installed"}, std::nullopt, std::nullopt},
         {"Recorder not installed", false, false}},
        {"unknown but installed", {{true, "unknown"}, std::nullopt, std::nullopt}, {"Status unknown", true, false}},
        {"a state this version doesn't know",
         {{true, "paused"}, std::nullopt, std::nullopt},
         {"Status unknown", true, false}},
    };
    for (const Case& c : cases) {
        // A new fake for each case, so `asked` starts empty and holds this round's requests alone.
        FakeRecorder recorder{c.answers};
        EXPECT_EQ(run_status_round(recorder.deps()), c.expected) << c.what;
        // Compared as a whole list, so order and number count too: health first, then forecast,
        // once each, and nothing at all in any state but "running".
        const std::vector<std::string> expected_asks = c.answers.service.state == "running"
                                                           ? std::vector<std::string>{std::string(kHealthPath.text), std::string(kForecastPath.text)}
                                                           : std::vector<std::string>{};
        EXPECT_EQ(recorder.asked, expected_asks) << c.what;
    }
}

// Checks the conversion at its edges, where a plain cast from double to an unsigned integer would
// be undefined: negative values, 2^64 and infinity.
TEST(TrayStatusRound, WholeDaysRoundDownAndStayInRange) {
    // Near 2^64 doubles are 2048 apart, so the largest one below it is 2^64 - 2048, which still
    // converts exactly. The next double is 2^64 itself, one more than the integer type can hold,
    // and must give the maximum. -0.5 must give 0, as must -1e300, which is far outside the
    // integer range.
    const std::pair<double, std::uint64_t> cases[] = {
        {12.7, 12},
        {1.0, 1},
        {0.999, 0},
        {-0.5, 0},
        {-1e300, 0},
        {18446744073709549568.0, 18446744073709549568ull},  // the largest double below 2^64
        {18446744073709551616.0, std::numeric_limits<std::uint64_t>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::uint64_t>::max()},
    };
    for (auto [days, whole] : cases) EXPECT_EQ(whole_days(days), whole) << days;
    EXPECT_EQ(tray_tooltip("Stopped"), "Torvena Manager: Stopped");
}

// Three rounds run on one recorder whose answers change during the pauses: running with 2 cameras,
// then stopped, then running with no answers.
TEST(TrayStatusLoop, EachRoundReadsAfreshUntilThePauseEndsIt) {
    FakeRecorder recorder{{kRunning, R"({"cameras_total":2})", std::nullopt}};
    std::vector<TrayStatus> applied;
    int pauses = 0;
    // The loop runs on the test's own thread and returns once the pause answers false, so
    // `applied` needs no lock.
    tray_status_loop(
        recorder.deps(), [&](const TrayStatus& s) { applied.push_back(s); },
        [&] {
            ++pauses;
            // The previous round's numbers must not leak into this one.
            if (pauses == 1) recorder.answers = {{true, "stopped"}, R"({"cameras_total":9})", std::nullopt};
            // Running again but with both requests failing: the line must shrink to the bare state
            // word, not bring back the 2 cameras of the first round.
            if (pauses == 2) recorder.answers = {kRunning, std::nullopt, std::nullopt};
            // False on the third pause, which comes after the third round has been applied, hence
            // three statuses and not two.
            return pauses < 3;
        });
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[0].text, "Running \u00b7 2 cameras");
    // The health answer of this round offers 9 cameras, but a stopped service is not asked, so
    // neither 9 nor the earlier 2 shows up.
    EXPECT_EQ(applied[1], (TrayStatus{"Stopped", true, false}));
    EXPECT_EQ(applied[2].text, "Running");
}

}  // namespace
}  // namespace tray
