// The service status: the state table, the record built from what the
// service manager reports, its JSON form, and whole reads against a stand-in
// service manager on a private bus with a stand-in journal tool.
#include "service/service_status.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "checks/judgements.h"

#include "service/restart_count.h"
#include "support/desktop_session.h"
#include "support/fake_systemd.h"
#include "support/fake_systemd_bus.h"
#include "support/fake_tools.h"
#include "support/temp_dir.h"

namespace service {
namespace {

using testing_support::FakeSystemd;
using testing_support::FakeUnit;

// One journal line that counts as an unexpected stop; tests repeat it to get the number they need.
constexpr char kFailure[] =
    R"({"UNIT":"torvena.service","MESSAGE_ID":"d9b373ed55a64feb8242e02dbe79a49c","MESSAGE":"torvena.service: Failed with result 'exit-code'."})";

TEST(ServiceState, ActiveStatesMapToTheSixTexts) {
    // The last three words match no known state and must fall through to "unknown", the empty text
    // included.
    const std::pair<const char*, const char*> table[] = {
        {"active", "running"},       {"reloading", "running"}, {"activating", "starting"},
        {"deactivating", "stopping"}, {"inactive", "stopped"}, {"failed", "stopped"},
        {"maintenance", "unknown"},  {"refreshing", "unknown"}, {"", "unknown"},
    };
    for (const auto& [active, expected] : table) EXPECT_EQ(state_text(state_of(active)), expected) << active;
    // No active state leads to this value; it is set only when the unit is absent, so its text is
    // checked apart from the table.
    EXPECT_EQ(state_text(ServiceState::NotInstalled), "not_installed");
}

TEST(ServiceStatus, RecordFromTheReportedUnit) {
    // These are the values of CLD_EXITED and CLD_KILLED on Linux; the core dump row uses 3, which
    // is CLD_DUMPED.
    constexpr int kExited = 1, kKilled = 2;
    // 2026-03-01T12:34:56.789Z
    constexpr std::uint64_t kStarted = 1772368496789000;
    struct Case {
        const char* what;
        platform::UnitStatus unit;
        const char* state;
        std::optional<std::uint32_t> pid;
        std::optional<std::string> since;
        std::optional<std::int64_t> last_exit_code;
    };
    // The unit's values are its active state, main pid, kind of exit, exit status or signal, start
    // time in µs and, where given, the result. An end by signal adds 128: 9 gives 137 and 15 gives
    // 143, unless the result is "success", which turns a kill into 0 but leaves a core dump by
    // signal 6 at 134. A status of -1 passes through an unsigned 32-bit value and becomes
    // 4294967295. Only the running state hides the exit code, so the "maintenance" row shows a pid
    // and a code together.
    const Case table[] = {
        {"running: no exit code whatever was reported", {"active", 42, kExited, 3, kStarted}, "running", 42,
         "2026-03-01T12:34:56Z", std::nullopt},
        {"stopped with a code", {"failed", 0, kExited, 3, kStarted}, "stopped", std::nullopt, std::nullopt, 3},
        {"stopped cleanly: 0, not null", {"inactive", 0, kExited, 0, kStarted}, "stopped", std::nullopt, std::nullopt,
         0},
        {"never ran", {"inactive", 0, 0, 0, 0}, "stopped", std::nullopt, std::nullopt, 0},
        {"killed by a signal", {"failed", 0, kKilled, 9, kStarted}, "stopped", std::nullopt, std::nullopt, 137},
        {"a failure by signal", {"failed", 0, kKilled, 15, kStarted, "signal"}, "stopped", std::nullopt,
         std::nullopt, 143},
        {"stopped as asked", {"inactive", 0, kKilled, 15, kStarted, "success"}, "stopped", std::nullopt,
         std::nullopt, 0},
        {"a core dump is never clean", {"failed", 0, 3, 6, kStarted, "success"}, "stopped", std::nullopt,
         std::nullopt, 134},
        {"status widened without sign", {"failed", 0, kExited, -1, 0}, "stopped", std::nullopt, std::nullopt,
         4294967295},
        {"odd state keeps its exit code", {"maintenance", 7, kExited, 2, kStarted}, "unknown", 7,
         "2026-03-01T12:34:56Z", 2},
        {"a process without a start time", {"active", 7, 0, 0, 0}, "running", 7, std::nullopt, std::nullopt},
    };
    for (const auto& c : table) {
        const ServiceStatus s = status_from_unit(c.unit);
        EXPECT_TRUE(s.installed) << c.what;
        EXPECT_EQ(state_text(s.state), c.state) << c.what;
        EXPECT_EQ(s.pid, c.pid) << c.what;
        // The start time is reported only along with a pid: the stopped rows carry kStarted too,
        // yet expect none.
        EXPECT_EQ(s.since, c.since) << c.what;
        EXPECT_EQ(s.last_exit_code, c.last_exit_code) << c.what;
        // Building the record never asks the journal, so the count must still be empty here.
        EXPECT_EQ(s.restarts_24h, std::nullopt) << c.what;
    }
    // 253402300800 s is the first second of the year 10000, one past what a four-digit year can
    // hold.
    EXPECT_EQ(utc_seconds_text(253402300800000000), std::nullopt);  // 10000-01-01
    // Only an exact 0 means "no time": 1 µs is a real instant whose whole seconds happen to be 0.
    EXPECT_EQ(utc_seconds_text(1), "1970-01-01T00:00:00Z");
}

TEST(ServiceStatus, JsonKeepsItsKeysInOrderWithNulls) {
    // The values follow the order of the struct's fields, so reordering those fields would change
    // what this line sets.
    ServiceStatus full{true, ServiceState::Running, 4242, "2026-03-01T08:15:00Z", std::nullopt, 2};
    EXPECT_EQ(json::to_compact(full),
              R"({"installed":true,"state":"running","pid":4242,"since":"2026-03-01T08:15:00Z",)"
              R"("last_exit_code":null,"restarts_24h":2})");
    EXPECT_EQ(json::to_compact(not_installed_status()),
              R"({"installed":false,"state":"not_installed","pid":null,"since":null,"last_exit_code":null,)"
              R"("restarts_24h":null})");
    // Differs from the record for a missing service in the state alone, so a reader has to look at
    // `state` to tell the two apart.
    EXPECT_EQ(json::to_compact(lost_status()),
              R"({"installed":false,"state":"unknown","pid":null,"since":null,"last_exit_code":null,)"
              R"("restarts_24h":null})");
}

// A stand-in service manager on a private bus and a journal tool that prints
// what the test put in `journal.out` and ends with the code in `journal.code`.
class ServiceStatusRead : public ::testing::Test {
protected:
    ServiceStatusRead() {
        platform.system_bus = bus.address();
        platform.journalctl = (dir / "journalctl").string();
        // The script writes its arguments to journal.args, one per line, replacing those of an
        // earlier run; the file therefore exists only once the tool has been run. It reads the
        // output and the exit code afresh each time, so a test can change the answer after the
        // fixture is built.
        testing_support::write_script(dir / "journalctl",
                                      "printf '%s\\n' \"$@\" > " + (dir / "journal.args").string() + "\ncat " +
                                          (dir / "journal.out").string() + "\nexit $(cat " +
                                          (dir / "journal.code").string() + ")");
        // The default is a tool that succeeds and finds nothing, which gives a count of 0, not an
        // empty one.
        journal("", 0);
    }
    void journal(const std::string& out, int code) {
        testing_support::write_file(dir / "journal.out", out);
        testing_support::write_file(dir / "journal.code", std::to_string(code));
    }

    testing_support::PrivateBus bus;
    FakeSystemd systemd{bus.address()};
    testing_support::TempDir dir;
    platform::Platform platform;
};

TEST_F(ServiceStatusRead, RunningServiceWithItsUnexpectedStops) {
    systemd.set_unit(FakeUnit{"active", 4242, 1, 0, 1772368496789000});
    journal(std::string(kFailure) + "\n" + kFailure + "\n", 0);
    const ServiceStatus expected{true, ServiceState::Running, 4242, "2026-03-01T12:34:56Z", std::nullopt, 2};
    // The direct read and the one on its own thread must agree. The start time loses its .789 s,
    // and the reported exit status of 0 is left out because the unit is running.
    EXPECT_EQ(probe_service_status(platform), expected);
    EXPECT_EQ(read_service_status(platform), expected);
    // Guards the exact command line. The second read replaced the first one's arguments, so just
    // one set is found, and the tool's own path is not among them.
    EXPECT_EQ(testing_support::read_file(dir / "journal.args"),
              "--system\n--quiet\n--no-pager\n--output=json\n--since=-24h\n--lines=500\nUNIT=torvena.service\n"
              "MESSAGE_ID=d9b373ed55a64feb8242e02dbe79a49c\n");
}

TEST_F(ServiceStatusRead, StopAskedForAndObeyedReadsAsAPlainStop) {
    // systemd's report after "systemctl stop": the process ended by SIGTERM, the run a success.
    systemd.set_unit(FakeUnit{"inactive", 0, CLD_KILLED, SIGTERM, 1772368496789000, "success"});
    const ServiceStatus status = read_service_status(platform);
    // Killed by signal 15 would read as 143; the result "success" is what makes it 0.
    EXPECT_EQ(status.last_exit_code, 0);
    EXPECT_EQ(checks::judge_service(status, "https://example.test").at(1).detail, "Stopped.");
}

TEST_F(ServiceStatusRead, MissingServiceIsNotInstalledAndTheJournalIsNotAsked) {
    systemd.set_unit(std::nullopt);
    EXPECT_EQ(read_service_status(platform), not_installed_status());
    // The tool leaves this file behind whenever it runs, so its absence shows that the read
    // returned before the journal query.
    EXPECT_FALSE(std::filesystem::exists(dir / "journal.args"));
}

TEST_F(ServiceStatusRead, UnreadableServiceOrManagerGivesUnknown) {
    // Here the bus can be reached but the unit's properties can't be read, whereas the second half
    // of the test fails earlier, at a socket path that doesn't exist. Both must end in the same
    // record.
    systemd.fail_property_reads(true);
    EXPECT_EQ(read_service_status(platform), unknown_status());
    platform.system_bus = "unix:path=" + (dir / "no-bus").string();
    EXPECT_EQ(read_service_status(platform), unknown_status());
    // Not being able to ask is no proof that the service is absent, so this record must not claim
    // it is missing.
    EXPECT_TRUE(unknown_status().installed);
}

TEST_F(ServiceStatusRead, FailingOrHungJournalToolLeavesOnlyTheCountEmpty) {
    systemd.set_unit(FakeUnit{"failed", 0, 1, 3, 0});
    // The tool prints a valid entry and then ends with code 1, so a count of 1 here would mean the
    // exit code was ignored.
    journal(std::string(kFailure) + "\n", 1);
    // The rest of the record must survive the loss of the count: the state and exit code 3 come
    // from the unit, and there is no start time because there is no pid.
    const ServiceStatus expected{true, ServiceState::Stopped, std::nullopt, std::nullopt, 3, std::nullopt};
    EXPECT_EQ(read_service_status(platform), expected);

    // A tool that can't be started must look the same as one that fails.
    platform.journalctl = (dir / "missing-tool").string();
    EXPECT_EQ(read_service_status(platform), expected);

    // A tool that never ends is given up on, together with what it started.
    testing_support::write_script(dir / "hung", "sleep 600 & echo $! > " + (dir / "child.pid").string() + "\nwait");
    platform.journalctl = (dir / "hung").string();
    // A short limit is passed in, so the test doesn't wait out the default of 10 s.
    EXPECT_EQ(read_restarts_24h(platform, std::chrono::milliseconds(300)), std::nullopt);
    // The script notes the id of its background sleep before it starts waiting, so the id can
    // still be read after the script itself is gone.
    const pid_t child = std::stoi(testing_support::read_file(dir / "child.pid"));
    // Ending the script alone would leave the sleep running for 600 s. Its end is polled for,
    // since a process may take a moment to disappear.
    EXPECT_TRUE(testing_support::wait_until([&] { return !testing_support::process_alive(child); },
                                            std::chrono::seconds(5)));
}

// The real journal tool, run as a user outside the journal's readers over a
// journal that only they could read: the count is unknown, not 0.
TEST_F(ServiceStatusRead, JournalTheUserMayNotReadGivesNoCount) {
    // Without these tools the script would fail and also give no count, so the test would pass
    // without having tested anything; it is skipped instead.
    if (geteuid() != 0 || std::system("command -v journalctl setpriv unshare >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root, journalctl, setpriv and unshare";
    // A private mount namespace holds the journal folder, so the machine's own is never touched.
    testing_support::write_script(
        dir / "journalctl-as-user",
        "exec unshare -m sh -c '"
        "mount -t tmpfs tmpfs /var/log && if [ -d /run/log ]; then mount -t tmpfs tmpfs /run/log; fi && "
        "j=/var/log/journal/$(cat /etc/machine-id) && mkdir -p \"$j\" && chmod 755 /var/log/journal \"$j\" && "
        "head -c 4096 /dev/zero > \"$j/system.journal\" && chmod 640 \"$j/system.journal\" && "
        "exec setpriv --reuid=65534 --regid=65534 --clear-groups journalctl \"$@\"' sh \"$@\"");
    // The script lays empty file systems over the log folders, puts a 4096-byte journal file with
    // mode 640 there, and then runs the real tool as user 65534, who may enter the folder but not
    // read the file.
    platform.journalctl = (dir / "journalctl-as-user").string();
    // Even root may be refused a mount namespace, for instance in a container. The script would
    // then stop at `unshare` with an error, and the expected empty count would come from that and
    // not from the journal tool.
    if (std::system(("unshare -m true 2>/dev/null")) != 0) GTEST_SKIP() << "no mount namespaces here";
    EXPECT_EQ(read_restarts_24h(platform, std::chrono::seconds(60)), std::nullopt);
}

}  // namespace
}  // namespace service
