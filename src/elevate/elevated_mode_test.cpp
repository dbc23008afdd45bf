// The elevated modes in this process, against a stand-in service manager on a
// private bus, with a stand-in uninstaller beside a pretend executable and a
// pretend data folder.
#include "elevate/elevated_mode.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/desktop_session.h"
#include "support/fake_systemd.h"
#include "support/fake_systemd_bus.h"
#include "support/fake_tools.h"
#include "support/temp_dir.h"

namespace elevate {
namespace {

using Calls = std::vector<std::string>;
using testing_support::FakeClock;
using testing_support::FakeUnit;
using testing_support::read_file;
using testing_support::write_file;

const std::string kStop = "StopUnit torvena.service replace";
const std::string kStart = "StartUnit torvena.service replace";

class ElevatedMode : public ::testing::Test {
protected:
    ElevatedMode() {
        std::filesystem::create_directories(dir / "bin");
        platform.system_bus = bus.address();
        platform.executable = dir / "bin" / "torvena-manager";
        platform.recorder_data_dir = dir / "data" / "torvena";
        systemd.settle_after_reads(2);
    }
    // The uninstaller records its arguments and environment, then runs `then`.
    void uninstaller(const std::string& then) {
        // The environment file is written second, so once it appears the arguments have already
        // been saved. `then` comes last, so whatever it changes happens after both records are
        // complete.
        testing_support::write_script(dir / "bin" / "uninstall", "printf '%s\\n' \"$@\" > " + path("uninstall.args") +
                                                                     "\nenv > " + path("uninstall.env") + "\n" + then);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The uninstaller is started detached and may not have got going when run() returns, so its
    // trace is polled for up to ten seconds.
    bool uninstaller_ran() {
        return testing_support::wait_until([&] { return std::filesystem::exists(dir / "uninstall.env"); },
                                           std::chrono::seconds(10));
    }
    int run(const std::vector<std::string>& args) { return run_elevated_mode(args, platform, clock); }

    // The bus must stay declared before the service manager: members are built in declaration
    // order, and the next one needs this one's address.
    testing_support::PrivateBus bus;
    testing_support::FakeSystemd systemd{bus.address()};
    testing_support::TempDir dir;
    platform::Platform platform;
    FakeClock clock;
};

TEST_F(ElevatedMode, ServiceModeLooksAtTheServiceBeforeTheArguments) {
    enum class Unit { Running, Missing, Unreachable };
    struct Case {
        Unit unit;
        std::vector<std::string> args;
        int code;
    };
    // The rows pin the order of the checks. With the service missing or the bus unreachable, even
    // a missing action gives that result and not kBadArguments. Words after the action aren't
    // read, so "--ignored" does no harm, while a wrong mode word or an empty list is refused
    // before the service is looked at.
    const Case table[] = {
        {Unit::Running, {"--service"}, kBadArguments},
        {Unit::Running, {"--service", "Start"}, kBadArguments},
        {Unit::Running, {"--service", "reboot"}, kBadArguments},
        {Unit::Running, {"--service", "start", "--ignored"}, kDone},
        {Unit::Missing, {"--service"}, kNotInstalled},
        {Unit::Missing, {"--service", "start"}, kNotInstalled},
        {Unit::Unreachable, {"--service"}, kFailed},
        {Unit::Unreachable, {"--service", "stop"}, kFailed},
        {Unit::Running, {"--services", "stop"}, kBadArguments},
        {Unit::Running, {}, kBadArguments},
    };
    for (const auto& c : table) {
        systemd.set_unit(c.unit == Unit::Missing ? std::nullopt : std::optional(FakeUnit{}));
        platform.system_bus = c.unit == Unit::Unreachable ? "unix:path=" + path("no-bus") : bus.address();
        EXPECT_EQ(run(c.args), c.code) << c.args.size() << (c.args.size() > 1 ? c.args[1] : "");
    }
    // This covers all the rows together: even the accepted "start" sends nothing, because the
    // service is already running.
    EXPECT_EQ(systemd.calls(), Calls{});
}

TEST_F(ElevatedMode, ServiceActions) {
    struct Case {
        const char* what;
        const char* action;
        const char* state;
        bool stuck;
        bool refuse_start;
        int code;
        Calls calls;
        const char* final_state;
    };
    // `calls` is the exact sequence expected on the bus. For a restart, the stop's result decides
    // whether a start follows, so the stuck row ends with kStop alone and the service still
    // active.
    const Case table[] = {
        {"stop on a stopped service asks nothing", "stop", "inactive", false, false, kDone, {}, "inactive"},
        {"start on a running service asks nothing", "start", "active", false, false, kDone, {}, "active"},
        {"stop", "stop", "active", false, false, kDone, {kStop}, "inactive"},
        {"start", "start", "failed", false, false, kDone, {kStart}, "active"},
        {"restart", "restart", "active", false, false, kDone, {kStop, kStart}, "active"},
        {"restart whose stop times out never starts", "restart", "active", true, false, kTimedOut, {kStop}, "active"},
        {"a refused start fails", "start", "inactive", false, true, kFailed, {kStart}, "inactive"},
    };
    for (const auto& c : table) {
        // A new bus and service manager for each row keep the calls recorded in one row out of the
        // next row's comparison.
        testing_support::PrivateBus own_bus;
        testing_support::FakeSystemd own{own_bus.address()};
        own.set_unit(FakeUnit{c.state});
        own.settle_after_reads(3);
        own.stay_pending(c.stuck);
        own.refuse_start(c.refuse_start);
        platform.system_bus = own_bus.address();
        EXPECT_EQ(run({"--service", c.action}), c.code) << c.what;
        EXPECT_EQ(own.calls(), c.calls) << c.what;
        EXPECT_EQ(own.unit().active_state, c.final_state) << c.what;
    }
}

TEST_F(ElevatedMode, UninstallWithoutTheUninstallerLeavesEverythingAlone) {
    std::filesystem::create_directories(platform.recorder_data_dir);
    // The uninstaller is looked for before the service is opened, so its absence ends the run with
    // the service still active and the data folder in place, even though removal was asked for.
    EXPECT_EQ(run({"--uninstall", "--remove-data"}), kNotInstalled);
    EXPECT_EQ(systemd.calls(), Calls{});
    EXPECT_EQ(systemd.unit().active_state, "active");
    EXPECT_TRUE(std::filesystem::exists(platform.recorder_data_dir));
}

TEST_F(ElevatedMode, UninstallStopsTheServiceRunsTheUninstallerAndRemovesOnlyTheDataFolder) {
    write_file(dir / "unit-file", "");
    // The service counts as installed while this file exists. The script's final `rm` therefore
    // plays the part of the service's removal, which the wait for the data folder depends on.
    systemd.installed_while_exists(dir / "unit-file");
    uninstaller("rm " + path("unit-file"));
    // The data folder, with a link inside that points out of it.
    const auto data = platform.recorder_data_dir;
    std::filesystem::create_directories(data / "recordings" / "cam1");
    write_file(data / "config.yml", "apiAddress: :9997\n");
    write_file(data / "recordings" / "cam1" / "0001.mp4", "video");
    std::filesystem::create_directories(dir / "elsewhere");
    write_file(dir / "elsewhere" / "keep.txt", "keep");
    // Removal must delete the link itself and not follow it; keep.txt, checked at the end, would
    // be lost otherwise.
    std::filesystem::create_directory_symlink(dir / "elsewhere", data / "recordings" / "link");
    // Set in this process to show that the uninstaller gets its fixed environment and doesn't
    // inherit the caller's.
    setenv("TORVENA_TEST_LEAK", "from the caller", 1);

    service::SteadyClock real_clock;  // the uninstaller works at its own pace
    EXPECT_EQ(run_elevated_mode({"--uninstall", "--remove-data"}, platform, real_clock), kDone);
    unsetenv("TORVENA_TEST_LEAK");

    // One stop and nothing else: the mode itself stops the service before it starts the
    // uninstaller.
    EXPECT_EQ(systemd.calls(), Calls{kStop});
    ASSERT_TRUE(uninstaller_ran());
    EXPECT_EQ(read_file(dir / "uninstall.args"), "/S\n");
    EXPECT_EQ(read_file(dir / "uninstall.env").find("TORVENA_TEST_LEAK"), std::string::npos);
    EXPECT_NE(read_file(dir / "uninstall.env").find("PATH=/usr/sbin:/usr/bin:/sbin:/bin"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data));
    // Only the data folder itself may go; its parent has to survive.
    EXPECT_TRUE(std::filesystem::exists(data.parent_path()));
    EXPECT_EQ(read_file(dir / "elsewhere" / "keep.txt"), "keep");
}

TEST_F(ElevatedMode, UninstallOutcomes) {
    struct Case {
        const char* what;
        bool installed;
        bool stuck;
        bool data_present;
        std::vector<std::string> args;
        int code;
        bool uninstaller_runs;
        bool data_left;
    };
    // In the two-minute row the script leaves the service installed, so the wait runs out. With a
    // clock that moves just by the 500 ms sleeps, 240 of them make exactly 120 s, which isn't over
    // the limit; the next one makes 120.5 s and gives kTimedOut with the data kept. A data folder
    // that is already gone counts as removed.
    const Case table[] = {
        {"no service is no obstacle", false, false, true, {"--uninstall"}, kDone, true, true},
        {"--remove-data counts wherever it stands", false, false, true, {"--uninstall", "/x", "--remove-data"}, kDone,
         true, false},
        {"data already gone", false, false, false, {"--uninstall", "--remove-data"}, kDone, true, false},
        {"service still there after two minutes", true, false, true, {"--uninstall", "--remove-data"}, kTimedOut,
         true, true},
        {"a stop that times out starts nothing", true, true, true, {"--uninstall"}, kTimedOut, false, true},
    };
    for (const auto& c : table) {
        // The trace of the previous row has to go first, or it would pass for this row's
        // uninstaller having run.
        std::filesystem::remove(dir / "uninstall.env");
        std::filesystem::remove_all(platform.recorder_data_dir);
        if (c.data_present) std::filesystem::create_directories(platform.recorder_data_dir / "logs");
        systemd.set_unit(c.installed ? std::optional(FakeUnit{}) : std::nullopt);
        systemd.stay_pending(c.stuck);
        uninstaller("true");
        EXPECT_EQ(run(c.args), c.code) << c.what;
        // A run that is expected gets time to appear. Where none is expected a single look is
        // enough, since the mode returned before launching anything and earlier rows have already
        // waited for their own scripts.
        EXPECT_EQ(c.uninstaller_runs ? uninstaller_ran() : std::filesystem::exists(dir / "uninstall.env"),
                  c.uninstaller_runs)
            << c.what;
        EXPECT_EQ(std::filesystem::exists(platform.recorder_data_dir), c.data_left) << c.what;
    }
}

TEST_F(ElevatedMode, UninstallFailsWithoutItsOwnProgramOrServiceManager) {
    uninstaller("true");
    // The uninstaller exists here, so the failure comes from opening the service, which happens
    // before the uninstaller is started.
    platform.system_bus = "unix:path=" + path("no-bus");
    EXPECT_EQ(run({"--uninstall"}), kFailed);
    EXPECT_FALSE(std::filesystem::exists(dir / "uninstall.env"));
    // An empty program path is refused first of all, since the uninstaller's place is worked out
    // from it.
    platform.executable.clear();
    EXPECT_EQ(run({"--uninstall"}), kFailed);
}

}  // namespace
}  // namespace elevate
