/*
 * Checks the time texts directly, and the saving of diagnostics through a fixture that pins down
 * what would vary: a temporary directory, a simulated recorder, a fake keychain, a fixed clock in
 * UTC and scripted status and checks. Each fixture test supplies its own dialog answer and builds
 * the recorder access over the fixture's state and platform. One follows the cancel path, the
 * other a refused bundle through to the entries and texts of the finished zip.
 */
#include "commands/care_commands.h"

#include <date/date.h>
#include <gtest/gtest.h>

#include "support/fake_keychain.h"
#include "support/recorder_sim.h"
#include "support/temp_dir.h"
#include "support/zip_listing.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Works in nanoseconds so that a case can ask for a single one; callers cast the result to the
// system clock's own duration.
date::sys_time<nanoseconds> at(int y, unsigned m, unsigned d, int h, int min, int s, long ns = 0) {
    return date::sys_days(date::year(y) / date::month(m) / date::day(d)) + hours(h) + minutes(min) + seconds(s) +
           nanoseconds(ns);
}

TEST(CareCommands, TimeTextsOfTheDiagnosticsZip) {
    // 08:05 UTC is 09:05 in Berlin in March.
    EXPECT_EQ(commands::diagnostics_file_name(time_point_cast<system_clock::duration>(at(2026, 3, 3, 8, 5, 59)),
                                              "Europe/Berlin"),
              "torvena-diagnostics-2026-03-03-0905.zip");
    // The fraction grows in groups of three digits: 120000000 ns needs 3, 123456000 needs 6 and 1
    // needs all 9. The last case relies on a system clock that counts nanoseconds, since the cast
    // would cut off anything finer than its tick.
    struct Case {
        long ns;
        const char* text;
    } cases[] = {{0, "2026-03-03T08:05:59+00:00"},
                 {120000000, "2026-03-03T08:05:59.120+00:00"},
                 {123456000, "2026-03-03T08:05:59.123456+00:00"},
                 {1, "2026-03-03T08:05:59.000000001+00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(commands::utc_rfc3339(time_point_cast<system_clock::duration>(at(2026, 3, 3, 8, 5, 59, c.ns))), c.text);
}

class SaveDiagnostics : public ::testing::Test {
protected:
    // The members are built before this body runs, so the simulator's port and fingerprint are
    // ready for the store. The store is filled first and then moved into the state.
    SaveDiagnostics() {
        platform.data_dir = dir / "data";
        platform.recorder_data_dir = dir / "recorder";
        platform.manager_socket = dir / "manager.sock";
        std::filesystem::create_directories(platform.recorder_data_dir);
        testing_support::write_file(platform.recorder_data_dir / "torvena.log", "2026-03-03 09:00:00 INFO started\n");
        store::Store s;
        s.file = dir / "recorders.json";
        s.keychain = std::make_shared<testing_support::FakeKeychain>();
        s.recorders.push_back({"r1", "sim", "127.0.0.1", sim.port(), "sim-recorder", sim.fingerprint()});
        state = std::make_unique<application::AppState>(std::move(s));
        sources.read_status = [] { return service::not_installed_status(); };
        sources.run_checks = [] {
            return std::vector<checks::Check>{checks::make_check("clock", "Clock", checks::Status::Ok, "Right.")};
        };
        sources.now = [] { return time_point_cast<system_clock::duration>(at(2026, 3, 3, 8, 5, 0)); };
        sources.zone = "UTC";
    }

    // Declared first and so destroyed last, after the members that use paths inside it.
    testing_support::TempDir dir;
    testing_support::RecorderSim sim{TORVENA_SOURCE_DIR};
    platform::Platform platform;
    std::unique_ptr<application::AppState> state;
    commands::DiagnosticsSources sources;
    const commands::ManagerInfo info{"1.35.0", "linux", "x86_64"};
};

TEST_F(SaveDiagnostics, CancelledDialogAnswersNullAndAsksTheRecorderNothing) {
    std::string offered;
    sources.choose_path = [&](const application::SaveRequest& r) -> std::optional<std::filesystem::path> {
        offered = r.default_name;
        EXPECT_EQ(r.filter_name, "Zip archive");
        EXPECT_EQ(r.filter_extension, "zip");
        return std::nullopt;
    };
    recorders::RecorderAccess access{*state, platform};
    auto saved = commands::save_diagnostics_with(access, info, "r1", sources);
    ASSERT_TRUE(saved.ok());
    EXPECT_FALSE(saved->has_value());
    EXPECT_EQ(offered, "torvena-diagnostics-2026-03-03-0805.zip");
    // The empty request list shows that a cancel returns before the recorder is contacted.
    EXPECT_EQ(sim.requests(), "[]");
}

TEST_F(SaveDiagnostics, ARefusedBundleStillWritesTheZipWithItsReason) {
    sim.script(R"([{"path":"/v1/recorder/diagnostics-bundle","status":401}])");
    const auto target = dir / "out" / "diag.zip";
    // The fresh temporary directory has no "out" yet, so it is made before the dialog answers with
    // a path inside it.
    std::filesystem::create_directories(target.parent_path());
    sources.choose_path = [&](const application::SaveRequest&) -> std::optional<std::filesystem::path> { return target; };
    recorders::RecorderAccess access{*state, platform};
    auto saved = commands::save_diagnostics_with(access, info, "r1", sources);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved->value(), target.string());

    auto listing = testing_support::list_zip(target);
    std::vector<std::string> names;
    std::string readme, manager;
    for (const auto& e : listing.entries) {
        names.push_back(e.name);
        if (e.name == "README.txt") readme = e.content;
        if (e.name == "manager.json") manager = e.content;
    }
    // The comparison covers order as well as names, so an added or moved entry fails here. No
    // entry stands for the refused bundle.
    EXPECT_EQ(names, (std::vector<std::string>{"manager.json", "service.json", "local-checks.json", "logs/torvena.log",
                                               "README.txt"}));
    // The scripted 401 shows up as this sentence in the zip, while the save itself succeeds.
    EXPECT_NE(readme.find("Not signed in to this recorder."), std::string::npos) << readme;
    EXPECT_NE(manager.find("\"saved_at\": \"2026-03-03T08:05:00+00:00\""), std::string::npos) << manager;
    EXPECT_LT(manager.find("\"app\""), manager.find("\"recorder\""));
    // ManagerInfo names version before arch, so the reverse order here shows that the file doesn't
    // follow the record's field order.
    EXPECT_LT(manager.find("\"arch\""), manager.find("\"version\""));
    EXPECT_NE(testing_support::test_zip_with_unzip(target).find("No errors"), std::string::npos);
}

}  // namespace
