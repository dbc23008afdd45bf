// The real program in its elevated modes. It runs in a mount namespace whose
// system bus (at the fixed address) carries a stand-in service manager, and
// whose /var/lib is private, so its fixed places are real and harmless.
#include <gtest/gtest.h>

#include "support/desktop_session.h"
#include "support/fake_systemd.h"
#include "support/fake_systemd_bus.h"
#include "support/fake_tools.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeUnit;
using testing_support::Finished;
using testing_support::PrivateBus;

const std::string kManager = TORVENA_MANAGER_EXE;
const std::string kStop = "StopUnit torvena.service replace";
const std::string kStart = "StartUnit torvena.service replace";

class ElevatedProgram : public ::testing::Test {
protected:
    ElevatedProgram() { systemd.settle_after_reads(2); }

    // Runs the program with an environment that points elsewhere: the copy
    // must not follow it.
    Finished run(const std::string& program, const std::vector<std::string>& args,
                 std::chrono::milliseconds limit = 30s) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        return bus.run_inside(argv,
                              {"PATH=/usr/bin:/bin", "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nowhere",
                               "XDG_DATA_HOME=" + (dir / "xdg").string()},
                              limit);
    }
    // The program's exit code, having checked that it said nothing.
    int code_of(const std::vector<std::string>& args, std::chrono::milliseconds limit = 30s) {
        const Finished done = run(kManager, args, limit);
        EXPECT_EQ(done.out, "");
        EXPECT_EQ(done.err, "");
        return done.exit_code;
    }

    PrivateBus bus{PrivateBus::Where::OwnMountNamespace};
    testing_support::FakeSystemd systemd{bus.address()};
    testing_support::TempDir dir;
};

TEST_F(ElevatedProgram, BadArgumentsAndAMissingService) {
    EXPECT_EQ(code_of({"--service"}), 4);
    EXPECT_EQ(code_of({"--service", "Restart"}), 4);
    EXPECT_EQ(code_of({"--uninstall"}), 2);  // no uninstaller beside the program
    EXPECT_TRUE(systemd.calls().empty());
    systemd.set_unit(std::nullopt);
    EXPECT_EQ(code_of({"--service", "start"}), 2);
}

TEST_F(ElevatedProgram, RestartIsDone) {
    EXPECT_EQ(code_of({"--service", "restart"}), 0);
    EXPECT_EQ(systemd.calls(), (std::vector<std::string>{kStop, kStart}));
    EXPECT_EQ(systemd.unit().active_state, "active");
}

TEST_F(ElevatedProgram, AServiceThatNeverStopsTimesOutAfterAMinute) {
    systemd.stay_pending(true);
    EXPECT_EQ(code_of({"--service", "stop"}, 100s), 3);
    EXPECT_EQ(systemd.calls(), std::vector<std::string>{kStop});
}

TEST_F(ElevatedProgram, UninstallRemovesTheRecorderAndItsDataFolder) {
    // A copy of the program with an uninstaller beside it that takes the
    // service away.
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::copy_file(kManager, dir / "bin" / "torvena-manager");
    std::filesystem::permissions(dir / "bin" / "torvena-manager", std::filesystem::perms::owner_all);
    testing_support::write_file(dir / "unit-file", "");
    systemd.installed_while_exists(dir / "unit-file");
    testing_support::write_script(dir / "bin" / "uninstall", "printf '%s\\n' \"$@\" > " +
                                                                 (dir / "uninstall.args").string() + "\nrm " +
                                                                 (dir / "unit-file").string());
    const auto data = bus.outside("/var/lib/torvena");
    std::filesystem::create_directories(data / "logs");
    testing_support::write_file(data / "config.yml", "apiAddress: :9997\n");

    const Finished done = run((dir / "bin" / "torvena-manager").string(), {"--uninstall", "--remove-data"});
    EXPECT_EQ(done.exit_code, 0) << done.err;
    EXPECT_EQ(done.out + done.err, "");
    EXPECT_EQ(systemd.calls(), std::vector<std::string>{kStop});
    EXPECT_EQ(testing_support::read_file(dir / "uninstall.args"), "/S\n");
    EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
