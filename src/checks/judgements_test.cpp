/*
 * Checks the judgements, the size formatter and the date parser on fixed values, with no service,
 * disk or network involved. Most tests run a table of cases: each input goes through one
 * judgement, the record is flattened to a single line of text, and that line is compared whole, so
 * a change in id, status, wording or fix shows up at once. The tables sit mainly on the limits,
 * where a strict comparison or a rounding rule decides the outcome. Changing a user-visible
 * sentence means changing it here too.
 */
#include "checks/judgements.h"

#include <gtest/gtest.h>

#include "checks/format_size.h"
#include "checks/rfc2822.h"

namespace checks {
namespace {

using namespace std::chrono;
using service::ServiceState;
using service::ServiceStatus;

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
constexpr std::uint64_t kMiB = 1024ull * 1024;

// The exit code and the count of restarts are empty unless given, which stands for "not known" and
// differs from a given 0.
ServiceStatus status_of(bool installed, ServiceState state, std::optional<std::int64_t> exit_code = {},
                        std::optional<std::uint32_t> restarts = {}) {
    ServiceStatus s;
    s.installed = installed;
    s.state = state;
    s.last_exit_code = exit_code;
    s.restarts_24h = restarts;
    return s;
}

// "id status detail | fix" per record, for comparing whole outcomes in one line.
std::vector<std::string> summary(const std::vector<Check>& checks) {
    std::vector<std::string> out;
    // A check without a fix ends in "-", so an unexpected fix fails the comparison just as a
    // missing one does. The title is left out and isn't covered by these lines.
    for (const auto& c : checks)
        out.push_back(c.id + " " + std::string(status_text(c.status)) + " " + c.detail + " | " + c.fix.value_or("-"));
    return out;
}

// The first case carries 4 restarts but isn't installed, and expects no restarts record. Running
// appears with 0 restarts and with none known, which must look the same. Counts of 1, 2 and 3
// cover the singular, the plural and the step from warning to failed. For a stopped service, the
// codes 3, 0, a large negative one and none show that only a non-zero code is mentioned and that
// its sign is kept.
TEST(ServiceJudgement, EachStateGivesItsRecords) {
    const std::string start_fix = "Start it under Service. If it stops again, look at the log.";
    struct Case {
        ServiceStatus status;
        std::vector<std::string> expected;
    } cases[] = {
        {status_of(false, ServiceState::NotInstalled, {}, 4),
         {"service_installed failed The recorder isn't installed on this computer. | Download Torvena from "
          "https://example.test/get and install it.",
          "service_running skipped Not installed. | -"}},
        {status_of(true, ServiceState::Running, {}, 0),
         {"service_installed ok Installed as a background service. | -", "service_running ok Running. | -"}},
        {status_of(true, ServiceState::Running),
         {"service_installed ok Installed as a background service. | -", "service_running ok Running. | -"}},
        {status_of(true, ServiceState::Starting, {}, 1),
         {"service_installed ok Installed as a background service. | -",
          "service_running warning Starting. | Wait a minute and check again.",
          "service_restarts warning The recorder stopped unexpectedly 1 time in the last 24 hours. | Look at the log "
          "for errors just before each stop."}},
        {status_of(true, ServiceState::Stopping, {}, 2),
         {"service_installed ok Installed as a background service. | -", "service_running warning Stopping. | -",
          "service_restarts warning The recorder stopped unexpectedly 2 times in the last 24 hours. | Look at the log "
          "for errors just before each stop."}},
        {status_of(true, ServiceState::Stopped, 3, 3),
         {"service_installed ok Installed as a background service. | -",
          "service_running failed Stopped. It last stopped with code 3. | " + start_fix,
          "service_restarts failed The recorder stopped unexpectedly 3 times in the last 24 hours. | Look at the log "
          "for errors just before each stop."}},
        {status_of(true, ServiceState::Stopped, 0),
         {"service_installed ok Installed as a background service. | -",
          "service_running failed Stopped. | " + start_fix}},
        {status_of(true, ServiceState::Stopped, -1073741819),
         {"service_installed ok Installed as a background service. | -",
          "service_running failed Stopped. It last stopped with code -1073741819. | " + start_fix}},
        {status_of(true, ServiceState::Stopped),
         {"service_installed ok Installed as a background service. | -",
          "service_running failed Stopped. | " + start_fix}},
        {status_of(true, ServiceState::Unknown),
         {"service_installed ok Installed as a background service. | -",
          "service_running warning Couldn't tell whether it is running. | -"}},
    };
    // Comparing the whole list also proves that no extra record was added and that the order is
    // right.
    for (const auto& c : cases) EXPECT_EQ(summary(judge_service(c.status, "https://example.test/get")), c.expected);
}

// Two different ports show that the number in the text comes from the argument and isn't a fixed
// default.
TEST(PortJudgement, SaysWhichPort) {
    EXPECT_EQ(summary({judge_api_port(8443, true)}),
              std::vector<std::string>{"api_port ok Port 8443 is answering. | -"});
    EXPECT_EQ(summary({judge_api_port(9997, false)}),
              std::vector<std::string>{"api_port failed Nothing is answering on port 9997. | Another program may be "
                                       "using the port. Restart the recorder and look at the log."});
}

// The first two cases differ only in the space and must agree, since a missing folder outweighs
// it. The next has a folder but no figures, which warns without a fix.
TEST(DataFolderJudgement, RoomDecidesTheStatus) {
    const std::string fix =
        "Free up space on that drive, or move recordings to a bigger drive in Settings \u2192 Storage.";
    // The pair around 1 GiB tests the strict limit: exactly 1 GiB of 10 GiB warns, one byte less
    // fails and prints as 1023 MB. Then the percentage decides: 50 GiB of 2048 GiB is 2.4 percent
    // and warns, 5 GiB of 1000 GiB is 0.5 percent and fails, and 20 GiB of 400 GiB is exactly 5
    // percent and passes. A total of 0 must fail without dividing by it.
    struct Case {
        bool exists;
        std::optional<DiskSpace> space;
        std::string expected;
    } cases[] = {
        {false, DiskSpace{100 * kGiB, 200 * kGiB},
         "data_folder failed /data is missing. | Install Torvena again to create it."},
        {false, std::nullopt, "data_folder failed /data is missing. | Install Torvena again to create it."},
        {true, std::nullopt, "data_folder warning /data is there, but its free space couldn't be read. | -"},
        {true, DiskSpace{100 * kGiB, 200 * kGiB},
         "data_folder ok 100 GB free of 200 GB on the drive holding /data. | -"},
        {true, DiskSpace{1 * kGiB, 10 * kGiB},
         "data_folder warning 1.0 GB free of 10 GB on the drive holding /data. | " + fix},
        {true, DiskSpace{1 * kGiB - 1, 10 * kGiB},
         "data_folder failed 1023 MB free of 10 GB on the drive holding /data. | " + fix},
        {true, DiskSpace{50 * kGiB, 2048 * kGiB},
         "data_folder warning 50 GB free of 2.0 TB on the drive holding /data. | " + fix},
        {true, DiskSpace{5 * kGiB, 1000 * kGiB},
         "data_folder failed 5.0 GB free of 1.0 TB on the drive holding /data. | " + fix},
        {true, DiskSpace{20 * kGiB, 400 * kGiB}, "data_folder ok 20 GB free of 400 GB on the drive holding /data. | -"},
        {true, DiskSpace{20 * kGiB, 0}, "data_folder failed 20 GB free of 0 MB on the drive holding /data. | " + fix},
    };
    // Each call gives one record, so the front of the summary is the whole outcome.
    for (const auto& c : cases) EXPECT_EQ(summary({judge_data_folder("/data", c.exists, c.space)}).front(), c.expected);
}

// Covers both ways a size loses digits: megabytes are cut by integer division, gigabytes and
// terabytes are rounded.
TEST(FormatSize, RoundsHalfToEven) {
    // One byte under 1 GiB is 1023 MB, not 1024, because of the cut. The unit is chosen before
    // rounding, so 999.6 GiB stays in GB and prints as "1000 GB", while 1536 GiB is past the limit
    // and is divided by 1024 to give 1.5 TB. The halves 1.25, 10.5 and 11.5 have exact binary
    // values, so they are true ties: the first two go down and the last goes up, each to an even
    // digit.
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "0 MB"},
        {512 * kMiB, "512 MB"},
        {kGiB - 1, "1023 MB"},
        {kGiB + kGiB / 2, "1.5 GB"},
        {static_cast<std::uint64_t>(12.4 * kGiB), "12 GB"},
        {static_cast<std::uint64_t>(999.6 * kGiB), "1000 GB"},
        {1536 * kGiB, "1.5 TB"},
        {kGiB + kGiB / 4, "1.2 GB"},                         // 1.25 exactly: to the even neighbour
        {static_cast<std::uint64_t>(10.5 * kGiB), "10 GB"},  // a half, to the even neighbour
        {static_cast<std::uint64_t>(11.5 * kGiB), "12 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(format_size(bytes), text) << bytes;
}

// A missing file is tried with and without an installed recorder, since only that flag separates
// failed from skipped.
TEST(ConfigJudgement, EachReadOutcome) {
    using local::ConfigError;
    const std::string path = "/var/lib/torvena/config.yml";
    EXPECT_EQ(summary({judge_config_file(path, local::LocalConfig{}, true)}).front(),
              "config_file ok /var/lib/torvena/config.yml is valid. | -");
    EXPECT_EQ(summary({judge_config_file(path, ConfigError{ConfigError::Kind::Missing, ""}, true)}).front(),
              "config_file failed /var/lib/torvena/config.yml is missing. | Install Torvena again: it puts a new "
              "settings file in place.");
    EXPECT_EQ(summary({judge_config_file(path, ConfigError{ConfigError::Kind::Missing, ""}, false)}).front(),
              "config_file skipped The recorder isn't installed. | -");
    EXPECT_EQ(summary({judge_config_file(path, ConfigError{ConfigError::Kind::Unreadable, ""}, true)}).front(),
              "config_file skipped This account isn't allowed to read the settings file. | -");
    // This is the one kind whose text reaches the user, so it gets a real message; the kinds above
    // pass an empty one.
    EXPECT_EQ(
        summary({judge_config_file(
                    path, ConfigError{ConfigError::Kind::Invalid, "line 1, column 11: illegal map value"}, true)})
            .front(),
        "config_file failed /var/lib/torvena/config.yml has a mistake: line 1, column 11: illegal map value | Fix "
        "the mistake, or restore the file from a backup, then restart the recorder.");
}

// The server's time is fixed and our own time is moved around it, so the results don't depend on
// when the test runs.
TEST(ClockJudgement, SkewAgainstTheMiddleOfTheRoundTrip) {
    // The same instant as the header text below; the two must be changed together, and the weekday
    // in the text must fit the date.
    const auto server = sys_days{year(2026) / 3 / 1} + hours(8);
    const std::string date = "Sun, 01 Mar 2026 08:00:00 GMT";
    const std::string fix = "Turn on \"Set time automatically\" in the computer's date and time settings.";
    struct Case {
        // Positive means our clock is behind, so the text says slow; negative gives fast.
        system_clock::duration ours_before_server;  // how far our noted time lies before the server's
        steady_clock::duration round_trip;
        std::string expected;
    } cases[] = {
        {5s, 0s, "clock ok This computer's clock is right. | -"},
        {-5s, 0s, "clock ok This computer's clock is right. | -"},
        {5400ms, 0s, "clock warning This computer's clock is 5 seconds slow. | " + fix},
        {5600ms, 0s, "clock warning This computer's clock is 6 seconds slow. | " + fix},
        {6500ms, 0s, "clock warning This computer's clock is 6 seconds slow. | " + fix},  // a half, to even
        {7500ms, 0s, "clock warning This computer's clock is 8 seconds slow. | " + fix},
        {60s, 0s, "clock warning This computer's clock is 60 seconds slow. | " + fix},
        {-90s, 0s, "clock failed This computer's clock is 90 seconds fast. | " + fix},
        // Half the round trip is added to our time: 7 s before, 2 s trip -> 6 s.
        {7s, 2s, "clock warning This computer's clock is 6 seconds slow. | " + fix},
        // Truncated to whole milliseconds before judging: 5.0009 s counts as 5.000 s.
        {5s + 900us, 0s, "clock ok This computer's clock is right. | -"},
    };
    // Subtracting the offset from the server's time gives the moment of sending. For 5400 ms that
    // is 07:59:54.6: over the 5 s limit, so it warns, yet it prints as 5 seconds because only the
    // text is rounded. At exactly 5 s either way the clock still passes, and at 60 s it still only
    // warns.
    for (const auto& c : cases)
        EXPECT_EQ(summary({judge_clock(date, server - c.ours_before_server, c.round_trip)}).front(), c.expected);
}

// An unusable date must lead to a skipped check, never to a verdict on the user's clock.
TEST(ClockJudgement, DatesThatCantBeRead) {
    // Our time equals the one written in the damaged dates, so a date accepted by mistake would
    // come out as "ok" and fail the comparison.
    const auto now = sys_days{year(2026) / 3 / 1} + hours(8);
    // In order: no header, no date at all, a control character after a good date, a weekday that
    // doesn't fit (1 March 2026 is a Sunday), and a month with a letter outside ASCII.
    const std::optional<std::string> unreadable[] = {std::nullopt, "yesterday", "Sun, 01 Mar 2026 08:00:00 GMT\x01",
                                                     "Mon, 01 Mar 2026 08:00:00 GMT",
                                                     "Sun, 01 M\xc3\xa4r 2026 08:00:00 GMT"};
    for (const auto& date : unreadable)
        EXPECT_EQ(summary({judge_clock(date, now, 0s)}).front(), "clock skipped The cloud didn't say the time. | -");
    EXPECT_EQ(summary({clock_without_cloud()}).front(), "clock skipped Needs the cloud to compare against. | -");
}

// Calls the parser directly, so these texts don't pass the character screening that the clock
// judgement does first.
TEST(Rfc2822, ReadsTheFormsServersWrite) {
    const auto at = [](int y, unsigned m, unsigned d, int h, int min, int s) {
        return sys_days{year(y) / m / d} + hours(h) + minutes(min) + seconds(s);
    };
    // Five of the six forms name the same instant. 10:00 at +0200 and 03:00 EST, five hours behind
    // UTC, are both 08:00 UTC. The others cover a missing weekday, missing seconds, lower-case
    // names, extra blanks and tabs, and a trailing remark in brackets. Two-digit years go to the
    // nearer century: 26 is 2026 and 97 is 1997.
    const std::pair<std::string, sys_seconds> good[] = {
        {"Sun, 01 Mar 2026 08:00:00 GMT", at(2026, 3, 1, 8, 0, 0)},
        {"1 Mar 2026 10:00 +0200", at(2026, 3, 1, 8, 0, 0)},
        {"sun,1 mar 2026 03:00:00 EST", at(2026, 3, 1, 8, 0, 0)},
        {"Sun, 01 Mar 26 08:00:00 UT", at(2026, 3, 1, 8, 0, 0)},
        {"Wed, 31 Dec 97 23:59:59 -0000 (old)", at(1997, 12, 31, 23, 59, 59)},
        {"  Sun,\t01 Mar 2026 08:00:00 Z  ", at(2026, 3, 1, 8, 0, 0)},
    };
    for (const auto& [text, instant] : good) EXPECT_EQ(parse_rfc2822(text), instant) << text;
    // Each text breaks one thing: empty, another date format, no zone, a day that doesn't exist,
    // hour 24, no comma after the weekday, words after the zone, and an offset of two digits
    // instead of four.
    const std::string bad[] = {"",
                               "2026-03-01T08:00:00Z",
                               "Sun, 01 Mar 2026 08:00:00",
                               "Sun, 30 Feb 2026 08:00:00 GMT",
                               "Sun, 01 Mar 2026 24:00:00 GMT",
                               "Sun 01 Mar 2026 08:00:00 GMT",
                               "Sun, 01 Mar 2026 08:00:00 GMT trailing",
                               "Sun, 01 Mar 2026 08:00:00 +02"};
    for (const auto& text : bad) EXPECT_EQ(parse_rfc2822(text), std::nullopt) << text;
}

}  // namespace
}  // namespace checks
