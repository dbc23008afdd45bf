/*
 * Turns findings that others have gathered into checks: an id, a title, a status, a sentence for
 * the user and, where there is something to do, a fix. The functions do no reading or probing of
 * their own and share no state, so the same input gives the same record and the tests can feed
 * them plain values. The service judgement returns a list because its last record is optional; the
 * others return one check each. Sizes and seconds go through the formatting helpers, and the clock
 * judgement relies on the date parser.
 */
#include "checks/judgements.h"

#include <algorithm>
#include <cmath>

#include "checks/format_size.h"
#include "checks/rfc2822.h"

namespace checks {

namespace {

using service::ServiceState;

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
// Below this the recorder is about to stop recording.
constexpr std::uint64_t kFailFreeBytes = 1 * kGiB;
constexpr double kFailFreePercent = 1.0;
// Below this a busy recorder fills the rest within days.
constexpr std::uint64_t kWarnFreeBytes = 10 * kGiB;
constexpr double kWarnFreePercent = 5.0;

// A clock this far off breaks signed links and sign-in tokens.
constexpr double kClockFailSeconds = 60.0;
// Within this the difference is the network's, not the clock's.
constexpr double kClockWarnSeconds = 5.0;

constexpr std::string_view kStartFix = "Start it under Service. If it stops again, look at the log.";
constexpr std::string_view kSpaceFix =
    "Free up space on that drive, or move recordings to a bigger drive in Settings \u2192 Storage.";

// A code of 0 and an unknown code read the same, a plain "Stopped."; only a non-zero code is worth
// telling the user. A code of 3 gives "Stopped. It last stopped with code 3."
std::string stopped_detail(const service::ServiceStatus& status) {
    if (status.last_exit_code && *status.last_exit_code != 0)
        return "Stopped. It last stopped with code " + std::to_string(*status.last_exit_code) + ".";
    return "Stopped.";
}

// The installed flag is tested before the state, so a service that isn't there is skipped whatever
// state came with it. The default branch takes the states not named above it, among them Unknown,
// and warns instead of claiming a failure.
Check running_check(const service::ServiceStatus& status) {
    constexpr std::string_view id = "service_running", title = "Recorder running";
    if (!status.installed) return make_check(id, title, Status::Skipped, "Not installed.");
    switch (status.state) {
        case ServiceState::Running: return make_check(id, title, Status::Ok, "Running.");
        case ServiceState::Starting:
            return make_check(id, title, Status::Warning, "Starting.", "Wait a minute and check again.");
        case ServiceState::Stopping: return make_check(id, title, Status::Warning, "Stopping.");
        case ServiceState::Stopped:
            return make_check(id, title, Status::Failed, stopped_detail(status), std::string(kStartFix));
        default: return make_check(id, title, Status::Warning, "Couldn't tell whether it is running.");
    }
}

// Visible ASCII and tabs only: anything else is no date a server meant.
bool visible_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // The upper bound leaves out 0x7f, a control character, and with it the bytes from 0x80
        // up, so UTF-8 letters are refused as well.
        return c == '\t' || (c >= 0x20 && c < 0x7f);
    });
}

}  // namespace

// The first two records are there for each status, in this order; the third follows only when
// there is a count of stops to report.
std::vector<Check> judge_service(const service::ServiceStatus& status, std::string_view maker_web_address) {
    std::vector<Check> out;
    constexpr std::string_view installed_id = "service_installed", installed_title = "Recorder installed";
    if (status.installed)
        out.push_back(make_check(installed_id, installed_title, Status::Ok, "Installed as a background service."));
    else
        out.push_back(make_check(installed_id, installed_title, Status::Failed,
                                 "The recorder isn't installed on this computer.",
                                 "Download Torvena from " + std::string(maker_web_address) + " and install it."));
    out.push_back(running_check(status));
    // An unknown count and a count of 0 both add no record. A count left over from a removed
    // service is ignored too, since the user can't act on it.
    if (status.installed && status.restarts_24h && *status.restarts_24h > 0) {
        const auto count = *status.restarts_24h;
        // One or two stops in the day warn and three fail. The plural follows the count: "1 time",
        // "2 times".
        out.push_back(make_check("service_restarts", "Unexpected stops", count >= 3 ? Status::Failed : Status::Warning,
                                 "The recorder stopped unexpectedly " + std::to_string(count) + " time" +
                                     (count == 1 ? "" : "s") + " in the last 24 hours.",
                                 "Look at the log for errors just before each stop."));
    }
    return out;
}

// Uses the id and title of judge_api_port, so a caller adds one of the two and the list keeps a
// single record for the port.
Check api_port_not_running() {
    return make_check("api_port", "Console answering", Status::Skipped, "The recorder isn't running.");
}

Check judge_api_port(std::uint16_t port, bool answered) {
    const std::string p = std::to_string(port);
    if (answered) return make_check("api_port", "Console answering", Status::Ok, "Port " + p + " is answering.");
    return make_check("api_port", "Console answering", Status::Failed, "Nothing is answering on port " + p + ".",
                      "Another program may be using the port. Restart the recorder and look at the log.");
}

Check judge_data_folder(std::string_view path, bool exists, const std::optional<DiskSpace>& space) {
    constexpr std::string_view id = "data_folder", title = "Data folder";
    const std::string p(path);
    // Tested before the space, so a missing folder fails even when figures for a drive were handed
    // in.
    if (!exists)
        return make_check(id, title, Status::Failed, p + " is missing.", "Install Torvena again to create it.");
    if (!space) return make_check(id, title, Status::Warning, p + " is there, but its free space couldn't be read.");
    // A total of 0 counts as 0 percent, which avoids the division and ends as Failed below, even
    // with 20 GiB reported free.
    const double percent =
        space->total == 0 ? 0.0 : static_cast<double>(space->free) * 100.0 / static_cast<double>(space->total);
    Status status = Status::Ok;
    // Either limit alone is enough, so small and huge drives are both covered. With 50 GiB free of
    // 2048 GiB the bytes are plenty but 2.4 percent warns; 5 GiB of 1000 GiB is 0.5 percent and
    // fails. The comparisons are strict: exactly 1 GiB free of 10 GiB only warns. The failing
    // limits must come first, because whatever breaks them breaks the warning limits too.
    if (space->free < kFailFreeBytes || percent < kFailFreePercent)
        status = Status::Failed;
    else if (space->free < kWarnFreeBytes || percent < kWarnFreePercent)
        status = Status::Warning;
    std::string detail =
        format_size(space->free) + " free of " + format_size(space->total) + " on the drive holding " + p + ".";
    std::optional<std::string> fix;
    if (status != Status::Ok) fix = std::string(kSpaceFix);
    return make_check(id, title, status, std::move(detail), std::move(fix));
}

Check judge_config_file(std::string_view path, const std::variant<local::LocalConfig, local::ConfigError>& read,
                        bool installed) {
    constexpr std::string_view id = "config_file", title = "Settings file";
    const std::string p(path);
    const auto* error = std::get_if<local::ConfigError>(&read);
    // A null pointer here means the variant holds the settings themselves, so the file was read
    // and parsed.
    if (!error) return make_check(id, title, Status::Ok, p + " is valid.");
    switch (error->kind) {
        case local::ConfigError::Kind::Missing:
            // Without an installed recorder a missing file is to be expected, so it is no failure.
            if (!installed) return make_check(id, title, Status::Skipped, "The recorder isn't installed.");
            return make_check(id, title, Status::Failed, p + " is missing.",
                              "Install Torvena again: it puts a new settings file in place.");
        case local::ConfigError::Kind::Unreadable:
            // Skipped, because nothing is known about the contents; the file may be perfectly
            // good.
            return make_check(id, title, Status::Skipped, "This account isn't allowed to read the settings file.");
        // Leaves the switch for the return below it, the one outcome that shows the parser's own
        // text.
        case local::ConfigError::Kind::Invalid: break;
    }
    return make_check(id, title, Status::Failed, p + " has a mistake: " + error->text,
                      "Fix the mistake, or restore the file from a backup, then restart the recorder.");
}

// An unreachable cloud is a warning and not a failure, since recording doesn't depend on it.
Check judge_cloud(bool reached) {
    constexpr std::string_view id = "cloud_reachable", title = "Torvena cloud reachable";
    if (reached) return make_check(id, title, Status::Ok, "This computer can reach Torvena's servers.");
    return make_check(id, title, Status::Warning,
                      "This computer can't reach Torvena's servers. Recording carries on; remote access and Torvena "
                      "account sign-in need it.",
                      "Check the internet connection and any firewall.");
}

Check clock_without_cloud() {
    return make_check("clock", "Clock", Status::Skipped, "Needs the cloud to compare against.");
}

Check judge_clock(const std::optional<std::string>& date_header, std::chrono::system_clock::time_point sent_at,
                  std::chrono::steady_clock::duration round_trip) {
    using namespace std::chrono;
    constexpr std::string_view id = "clock", title = "Clock";
    std::optional<sys_seconds> server;
    // The text is screened before it is parsed. A missing header, a refused character and a date
    // that doesn't parse all leave the server's time empty and end in the same skipped record.
    if (date_header && visible_ascii(*date_header)) server = parse_rfc2822(*date_header);
    if (!server) return make_check(id, title, Status::Skipped, "The cloud didn't say the time.");

    // The server read its clock about halfway through the round trip.
    const auto ours = sent_at + duration_cast<system_clock::duration>(round_trip / 2);
    // Positive when the server is ahead, which means this computer is slow. The cast cuts towards
    // zero, so a skew of 5.0009 s becomes 5000 ms and still passes the 5 s limit below.
    const auto skew_ms = duration_cast<milliseconds>(*server - ours).count();
    const double skew = static_cast<double>(skew_ms) / 1000.0;
    const double size = std::fabs(skew);
    if (size <= kClockWarnSeconds) return make_check(id, title, Status::Ok, "This computer's clock is right.");
    // Exactly 60 s still warns. The limits are applied to the unrounded size, so 60.4 s fails
    // although the text says 60 seconds.
    return make_check(
        id, title, size > kClockFailSeconds ? Status::Failed : Status::Warning,
        "This computer's clock is " + fixed_decimals(size, 0) + " seconds " + (skew > 0 ? "slow" : "fast") + ".",
        "Turn on \"Set time automatically\" in the computer's date and time settings.");
}

}  // namespace checks
