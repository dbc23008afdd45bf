// The commands end to end through the command driver: the real dispatcher,
// bodies and keyring, the recorder simulator as the recorder, real files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/desktop_session.h"
#include "support/fake_tools.h"
#include "support/keyring_session.h"
#include "support/recorder_sim.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Each test has its own temporary directory, keyring session and recorder simulator, and each call
// of run starts a new driver process. Whatever one run leaves for the next must therefore have
// reached the files or the keyring.
class CommandDriver : public ::testing::Test {
protected:
    // The manager socket and the system bus point at paths that nothing here creates, so the
    // driver finds neither. The paths are pasted into the JSON unescaped, which holds as long as
    // the temporary path has no quote or backslash.
    CommandDriver() {
        testing_support::write_file(dir / "platform.json",
                                    R"({"data_dir":")" + (dir / "data").string() + R"(","recorder_data_dir":")" +
                                        (dir / "recorder").string() + R"(","manager_socket":")" +
                                        (dir / "none.sock").string() + R"(","system_bus":"unix:path=)" +
                                        (dir / "no-bus").string() + R"("})");
    }

    // Runs one driver process over `lines`; answers its output lines.
    std::vector<std::string> run(const std::vector<std::string>& lines) {
        std::string input;
        for (const auto& l : lines) input += l + "\n";
        testing_support::write_file(dir / "input.jsonl", input);
        // getenv answers null for an unset variable, and a std::string must not be built from
        // null, hence the empty fallback below.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // The shell is needed for the input redirection; the single quotes keep paths with spaces
        // in one piece.
        auto done = testing_support::spawn({"/bin/sh", "-c", std::string(TORVENA_COMMAND_DRIVER) + " '" +
                                                                 (dir / "platform.json").string() + "' < '" +
                                                                 (dir / "input.jsonl").string() + "'"},
                                           {"PATH=/usr/bin:/bin", std::string("DBUS_SESSION_BUS_ADDRESS=") + (bus ? bus : "")})
                        .wait(60s);
        // An ASSERT can't be used in a function that returns a value, so a failed run is recorded
        // with its error output and the lines still go back. Callers must check the count before
        // they index.
        EXPECT_EQ(done.exit_code, 0) << done.err;
        std::vector<std::string> out;
        std::istringstream text(done.out);
        // getline drops the newline and gives no extra empty entry after the last one, so the size
        // equals the number of answers.
        for (std::string line; std::getline(text, line);) out.push_back(line);
        return out;
    }

    // Members are built in this order before the constructor's body runs, so the directory exists
    // when platform.json is written; it is also destroyed last, after the simulator and the
    // keyring session.
    testing_support::TempDir dir;
    testing_support::KeyringSession keyring;
    testing_support::RecorderSim sim{TORVENA_SOURCE_DIR};
};

// A plain text search, not a JSON parse: it takes the first match, finds only string values
// written without a space after the colon, and leaves escapes as they are. The quote before the
// key keeps "id" from matching inside "recorder_id". The 4 covers three quotes and the colon: in
// {"id":"ab"} the match is at 1, the value starts at 1 + 2 + 4 = 7 and ends before the quote at 9.
std::string field(const std::string& line, const std::string& key) {
    auto at = line.find("\"" + key + "\":\"");
    if (at == std::string::npos) return "";
    at += key.size() + 4;
    return line.substr(at, line.find('"', at) - at);
}

TEST_F(CommandDriver, AddSignInForwardAndRemoveThroughTheRealKeyring) {
    const std::string port = std::to_string(sim.port());
    // The two failing calls follow a good one in the same process, so each line must get its own
    // answer. 70000 is above 65535, the largest u16, and is refused while the arguments are
    // decoded.
    auto first = run({
        R"({"cmd":"recorder_add","args":{"address":"127.0.0.1","port":)" + port + R"(,"fingerprint":")" +
            sim.fingerprint() + R"("}})",
        R"({"cmd":"App_Info"})",
        R"({"cmd":"recorder_add","args":{"address":"127.0.0.1","port":70000,"fingerprint":"x"}})",
    });
    ASSERT_EQ(first.size(), 3u);
    const std::string id = field(first[0], "id");
    ASSERT_EQ(id.size(), 36u) << first[0];
    EXPECT_EQ(first[1], R"({"err":"Command App_Info not found"})");
    EXPECT_EQ(first[2],
              R"({"err":"invalid args `args` for command `recorder_add`: invalid value: integer `70000`, expected u16"})");

    // A new process: the session comes back from the keyring, not from memory.
    auto second = run({
        R"({"cmd":"session_set","args":{"id":")" + id + R"(","token":"tok","expires_at":"2099-01-01T00:00:00Z","username":"admin"}})",
    });
    // Comparing the whole vector checks the number of answers along with the text.
    ASSERT_EQ(second, std::vector<std::string>{R"({"ok":null})"});
    // The order matters: the list and the request need the saved entry and its session, the
    // repeated add must find the entry still there, and only then is it removed. That add passes
    // its arguments as an array, in the order address, port, fingerprint.
    auto third = run({
        R"({"cmd":"recorders_list"})",
        R"({"cmd":"request","args":{"id":")" + id + R"(","method":"GET","path":"/__sim/echo"}})",
        R"({"cmd":"recorder_add","args":["127.0.0.1",)" + port + R"(,")" + sim.fingerprint() + R"("]})",
        R"({"cmd":"recorder_remove","args":{"id":")" + id + R"("}})",
        R"({"cmd":"recorders_list"})",
    });
    ASSERT_EQ(third.size(), 5u);
    // The fragment spans several fields, so it also fixes their order in the answer. A substring
    // is enough because the list can hold other entries, such as the local recorder.
    EXPECT_NE(third[0].find(R"("id":")" + id + R"(","name":"127.0.0.1","kind":"remote")"), std::string::npos) << third[0];
    EXPECT_NE(third[0].find(R"("signed_in":true)"), std::string::npos) << third[0];
    EXPECT_NE(third[1].find(R"({"ok":{"status":200,)"), std::string::npos) << third[1];
    EXPECT_EQ(field(third[2], "id"), id);  // the same address and port keep their entry
    EXPECT_EQ(third[3], R"({"ok":null})");
    // Looks for the id instead of an empty list, since the local recorder's entry may remain.
    EXPECT_EQ(third[4].find(id), std::string::npos);
}

TEST_F(CommandDriver, DamagedListIsAnsweredAndNeverOverwritten) {
    std::filesystem::create_directories(dir / "data");
    // This is well-formed JSON with a number where the list belongs, so loading fails on the type
    // and not on the syntax.
    testing_support::write_file(dir / "data" / "recorders.json", "{\"recorders\": 5}");
    // Columns count from 1: the brace is 1, the quoted key takes 2 to 12, the colon 13, the space
    // 14, and the 5 stands at 15.
    const std::string damage = "The manager's recorder list (" + (dir / "data" / "recorders.json").string() +
                               ") is damaged: invalid type: integer `5`, expected a sequence at line 1 column 15";
    auto out = run({R"({"cmd":"recorders_list"})",
                    R"({"cmd":"recorder_add","args":{"address":"127.0.0.1","port":)" + std::to_string(sim.port()) +
                        R"(,"fingerprint":")" + sim.fingerprint() + R"("}})",
                    R"({"cmd":"recorder_remove","args":{"id":"x"}})"});
    ASSERT_EQ(out.size(), 3u);
    // The add and the remove must report the damage too, before they look at their own arguments:
    // the id x gets this error and not one about an unknown recorder.
    for (const auto& line : out) EXPECT_EQ(line, R"({"err":")" + damage + R"("})");
    // Byte for byte the same file, although two of the three commands would normally write it.
    EXPECT_EQ(testing_support::read_file(dir / "data" / "recorders.json"), "{\"recorders\": 5}");
}

TEST_F(CommandDriver, DamagedRecorderSettingsFallBackToTheDefaults) {
    // Files the settings reader once looped on, eating memory, instead of answering.
    for (const std::string settings : {",", "apiAddress: 0.0.0.0:8443\n---\n,\n"}) {
        SCOPED_TRACE(settings);
        std::filesystem::create_directories(dir / "recorder");
        testing_support::write_file(dir / "recorder" / "config.yml", settings);
        testing_support::write_file(dir / "recorder" / "torvena.log", "2024/03/05 14:07:09 INF started\n");
        auto out = run({R"({"cmd":"recorders_list"})", R"({"cmd":"logs_read","args":{"max_lines":5}})"});
        ASSERT_EQ(out.size(), 2u);
        EXPECT_NE(out[0].find(R"("kind":"local","address":"localhost","port":9997,)"), std::string::npos) << out[0];
        // The closing bracket in the fragment makes this the last entry of the answer; INF in the
        // log line comes out as the level info.
        EXPECT_NE(out[1].find(R"("level":"info","text":"started"}])"), std::string::npos) << out[1];
    }
}

// The opener's verdict is the command's: its complaint, or its exit code
// when it gives none, inside the sentence; success only when it succeeded.
TEST_F(CommandDriver, OpenConsoleAnswersWhyTheBrowserDidntOpen) {
    const std::string port = std::to_string(sim.port());
    const std::string id = field(run({R"({"cmd":"recorder_add","args":{"address":"127.0.0.1","port":)" + port +
                                      R"(,"fingerprint":")" + sim.fingerprint() + R"("}})"})
                                     .at(0),
                                 "id");
    ASSERT_EQ(id.size(), 36u);
    // Quoted for the shell because the path becomes part of a script's text.
    const std::string opened = testing_support::shell_quoted((dir / "opened").string());
    struct Case {
        std::string script;
        std::string answer;
    };
    // The first script saves the address it was given and succeeds. The second writes a complaint
    // and exits with 3, and only the complaint may appear. The third is silent, so the opener's
    // path and its code 4 fill the sentence.
    const Case cases[] = {
        {"printf '%s' \"$1\" > " + opened, R"({"ok":null})"},
        {"echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3",
         R"({"err":"Couldn't open the browser: xdg-open: no method available for opening 'https://127.0.0.1:)" + port +
             R"('"})"},
        {"exit 4", R"({"err":"Couldn't open the browser: )" + (dir / "opener").string() + R"( ended with code 4"})"},
    };
    for (const auto& c : cases) {
        testing_support::write_script(dir / "opener", c.script);
        // Replaces the fixture's platform.json to name the opener. The data directory stays the
        // same, or the recorder added above would not be found by its id.
        testing_support::write_file(dir / "platform.json", R"({"data_dir":")" + (dir / "data").string() +
                                                                R"(","opener":")" + (dir / "opener").string() +
                                                                R"(","system_bus":"unix:path=/nonexistent"})");
        EXPECT_EQ(run({R"({"cmd":"open_console","args":{"id":")" + id + R"("}})"}),
                  std::vector<std::string>{c.answer})
            << c.script;
    }
    // Only the first script writes this file, so it still holds that case's address after the
    // loop. printf adds no newline, which lets the comparison be exact.
    EXPECT_EQ(testing_support::read_file(dir / "opened"), "https://127.0.0.1:" + port);
}

}  // namespace
