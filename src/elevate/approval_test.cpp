// The asking side: the approval tool is a stand-in script that records its
// arguments and ends the way the test tells it to.
#include "elevate/approval.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <future>

#include "support/desktop_session.h"
#include "support/fake_tools.h"
#include "support/temp_dir.h"

namespace elevate {
namespace {

using testing_support::read_file;
using testing_support::write_file;

// Each test runs the real launch path against the script; a test chooses the script's ending
// through ends_with and reads the arguments it received through asked.
class Approval : public ::testing::Test {
protected:
    Approval() {
        platform.pkexec = (dir / "pkexec").string();
        platform.executable = "/opt/torvena/torvena-manager";
        // The script saves its arguments one per line, copies the prepared text to stderr, runs
        // the prepared command in a child shell and exits with the prepared code. It reads those
        // files at each run, so one script serves every case.
        testing_support::write_script(dir / "pkexec", "printf '%s\\n' \"$@\" > " + path("pkexec.args") + "\n" +
                                                          "cat " + path("pkexec.err") + " >&2\n" + "sh -c \"$(cat " +
                                                          path("pkexec.then") + ")\"\n" + "exit $(cat " +
                                                          path("pkexec.code") + ")");
        ends_with(0);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // `then` runs in a shell started by the script, so $PPID inside it is the script itself; that
    // is how a case makes the approval tool die by a signal.
    void ends_with(int code, const std::string& err = "", const std::string& then = "true") {
        write_file(dir / "pkexec.code", std::to_string(code));
        write_file(dir / "pkexec.err", err);
        write_file(dir / "pkexec.then", then);
    }
    std::string asked() const { return read_file(dir / "pkexec.args"); }

    testing_support::TempDir dir;
    platform::Platform platform;
};

TEST_F(Approval, EndsOfTheElevatedCopyBecomeTheirSentences) {
    struct Case {
        int code;
        std::string err;
        std::string then;
        std::string sentence;  // empty: success
    };
    // The 127 rows cover both sources of the reason: the first line of stderr that isn't blank, or
    // the code when stderr is empty. In the last row the script is killed before it reaches its
    // exit, so its prepared 0 never counts.
    const Case table[] = {
        {0, "", "true", ""},
        {1, "", "true", "That didn't work (code 1). Check the log, then try again."},
        {2, "", "true", "The recorder isn't installed on this computer."},
        {3, "", "true", "The recorder didn't respond in time. Check the log, then try again."},
        {4, "", "true", "That didn't work (code 4). Check the log, then try again."},
        {200, "", "true", "That didn't work (code 200). Check the log, then try again."},
        {126, "", "true", "Cancelled."},
        {127, "Error executing command as another user: Not authorized\n\nThis incident has been reported.\n", "true",
         "Couldn't ask for administrator approval: Error executing command as another user: Not authorized"},
        {127, "", "true", "Couldn't ask for administrator approval: the approval tool ended with code 127"},
        {0, "", "kill -9 $PPID", "That didn't work (code 137). Check the log, then try again."},
    };
    for (const auto& c : table) {
        ends_with(c.code, c.err, c.then);
        auto r = control_service(platform, "restart");
        EXPECT_EQ(r ? "" : r.error(), c.sentence) << c.code << " " << c.then;
    }
    // Called directly because a Linux process can't exit with a code this large; it shows that the
    // full 32-bit value is printed unsigned.
    EXPECT_EQ(outcome_of_exit_code(4294967295u).error(),
              "That didn't work (code 4294967295). Check the log, then try again.");
}

TEST_F(Approval, TheProgramAndItsWordsAreSeparateArguments) {
    // The script overwrites its record on every run, so each check below sees just the call before
    // it.
    ASSERT_TRUE(control_service(platform, "restart"));
    EXPECT_EQ(asked(), "/opt/torvena/torvena-manager\n--service\nrestart\n");
    ASSERT_TRUE(control_service(platform, "stop"));
    EXPECT_EQ(asked(), "/opt/torvena/torvena-manager\n--service\nstop\n");
    ASSERT_TRUE(uninstall_recorder(platform, false));
    EXPECT_EQ(asked(), "/opt/torvena/torvena-manager\n--uninstall\n--remove-data\n");
    ASSERT_TRUE(uninstall_recorder(platform, true));
    EXPECT_EQ(asked(), "/opt/torvena/torvena-manager\n--uninstall\n");
}

TEST_F(Approval, UnknownActionsAreRefusedBeforeAskingAnyone) {
    // Matching is exact: a different case, an empty word or a trailing space is enough to be
    // refused.
    for (const std::string action : {"Start", "STOP", "reboot", "", "restart "}) {
        auto r = control_service(platform, action);
        ASSERT_FALSE(r) << action;
        EXPECT_EQ(r.error(), "Unknown action: " + action);
    }
    // Writing this file is the script's first step, so its absence shows that the tool was never
    // started.
    EXPECT_FALSE(std::filesystem::exists(dir / "pkexec.args"));
}

TEST_F(Approval, NoApprovalToolOrNoOwnProgram) {
    platform.pkexec = path("missing-pkexec");
    EXPECT_EQ(control_service(platform, "start").error(),
              "Couldn't ask for administrator approval: No such file or directory (os error 2)");
    // The tool is still missing here, yet the sentence changes, because the program's own path is
    // checked before any launch.
    platform.executable.clear();
    EXPECT_EQ(control_service(platform, "start").error(), "Couldn't find the manager's own program file.");
}

TEST_F(Approval, AnswerComesWhenTheCopyEndsEvenIfWhatItStartedRunsOn) {
    // The uninstaller outlives the elevated copy and keeps its output
    // streams, which are ours.
    ends_with(0, "", "sleep 600 & echo $! > " + path("left.pid"));
    // Run on another thread so that the test can give up after 30 seconds; waiting for the output
    // streams to close would take as long as the 600-second sleep.
    auto answer = std::async(std::launch::async, [&] { return uninstall_recorder(platform, true); });
    const bool answered = answer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    const pid_t left = std::stoi(read_file(dir / "left.pid"));
    // Killed before the assertion: if the call is still waiting on the streams, this releases it.
    // Otherwise the destructor of the std::async future would block the failing test until the
    // sleep ended.
    kill(left, SIGKILL);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(answer.get());
}

}  // namespace
}  // namespace elevate
