// The real program on a virtual display: the roads of a start, the window,
// the single instance and the page it shows.
#include <gtest/gtest.h>

#include "support/desktop_session.h"
#include "support/x_window.h"

namespace {

using namespace std::chrono_literals;
using testing_support::DesktopSession;
using testing_support::MapState;

const std::string kManager = TORVENA_MANAGER_EXE;
const std::string kTitle = "Torvena Manager";
constexpr auto kStartLimit = 180s;  // a cold WebKit start on a machine busy with other tests: a limit, not a speed goal

MapState state_of(const DesktopSession& s) { return testing_support::window_map_state(s.display(), kTitle); }

bool becomes(const DesktopSession& s, MapState wanted) {
    return testing_support::wait_until([&] { return state_of(s) == wanted; }, kStartLimit);
}

// Asks for the version in four argument orders on an idle desktop, then once beside a running
// instance. The line and exit code must be the same each time, so --version wins over --background
// wherever it stands.
TEST(ManagerStart, VersionIsPrintedWithoutAWindowAndEvenBesideARunningInstance) {
    DesktopSession desktop;
    for (auto args : std::vector<std::vector<std::string>>{{"--version"}, {"-V"}, {"--background", "--version"},
                                                           {"-V", "--background"}}) {
        args.insert(args.begin(), kManager);
        auto done = desktop.run(args, 20s);
        EXPECT_EQ(done.exit_code, 0) << done.err;
        EXPECT_EQ(done.out, "Torvena Manager 1.35.0\n");
    }
    EXPECT_EQ(state_of(desktop), MapState::Missing);

    auto running = desktop.start({kManager, "--background"});
    // The socket file is the sign that the background instance is up; without this wait the
    // version call could come first and prove nothing about running beside it.
    ASSERT_TRUE(testing_support::wait_until(
        [&] { return std::filesystem::exists(desktop.home() / "runtime" / "com.torvena.manager.sock"); }, kStartLimit));
    auto done = desktop.run({kManager, "--version"}, 20s);
    EXPECT_EQ(done.exit_code, 0);
    EXPECT_EQ(done.out, "Torvena Manager 1.35.0\n");
    EXPECT_TRUE(running.running());
}

TEST(ManagerStart, ShowsTheEmbeddedConsoleFromThePrivateScheme) {
    DesktopSession desktop;
    auto manager = desktop.start({kManager});
    ASSERT_TRUE(becomes(desktop, MapState::Viewable));
    // The console's header band is drawn by its script, so seeing it means the
    // page, its module script and its style sheet were all served and allowed.
    const testing_support::Rgb brand{0x1d, 0x4e, 0xd8};
    const std::string shot = std::string(TORVENA_ARTIFACT_DIR) + "/main-window.png";
    std::filesystem::create_directories(TORVENA_ARTIFACT_DIR);
    // A band across the whole 1280-pixel screen passes 20000 with 16 rows (20480), while 15 rows
    // (19200) fall short. The wait's own answer isn't needed, as pixels keeps the last count for
    // the check below.
    long pixels = 0;
    testing_support::wait_until(
        [&] { return (pixels = testing_support::count_screen_pixels(desktop.display(), brand, "")) > 20000; }, kStartLimit);
    testing_support::count_screen_pixels(desktop.display(), brand, shot);
    EXPECT_GT(pixels, 20000) << "screenshot: " << shot;
    EXPECT_TRUE(manager.running());
}

TEST(ManagerStart, SecondStartHandsOverShowsTheWindowAndLeaves) {
    DesktopSession desktop;
    auto first = desktop.start({kManager, "--background"});
    ASSERT_TRUE(testing_support::wait_until(
        [&] { return std::filesystem::exists(desktop.home() / "runtime" / "com.torvena.manager.sock"); }, kStartLimit));
    // Not viewable rather than missing: this check leaves open whether a background start has
    // already built a hidden window.
    EXPECT_NE(state_of(desktop), MapState::Viewable);

    // Exit code 0 means the second start left by itself, as a run stopped at 20 s gives -1. Though
    // it too asks for --background, the first one's window must come up.
    auto second = desktop.run({kManager, "--background"}, 20s);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_TRUE(becomes(desktop, MapState::Viewable));
    EXPECT_TRUE(first.running());
}

TEST(ManagerStart, ClosingTheWindowHidesItAndTheProcessStays) {
    DesktopSession desktop;
    auto manager = desktop.start({kManager});
    ASSERT_TRUE(becomes(desktop, MapState::Viewable));
    ASSERT_TRUE(testing_support::request_window_close(desktop.display(), kTitle));
    // Unmapped, not Missing: the window has to live on hidden, and the next start brings it back.
    EXPECT_TRUE(becomes(desktop, MapState::Unmapped));
    EXPECT_TRUE(manager.running());

    EXPECT_EQ(desktop.run({kManager}, 20s).exit_code, 0);
    EXPECT_TRUE(becomes(desktop, MapState::Viewable));
}

TEST(ManagerStart, ADamagedListDoesNotStopTheStartAndIsLeftAsItWas) {
    DesktopSession desktop;
    std::filesystem::create_directories(desktop.data_dir());
    const auto list = desktop.data_dir() / "recorders.json";
    // The outer closing brace is missing, so this isn't valid JSON. The session doesn't make the
    // manager's data folder, which is why it is created first.
    testing_support::write_file(list, "{\"recorders\": [{\"id\": \"x\"}]");
    auto manager = desktop.start({kManager});
    EXPECT_TRUE(becomes(desktop, MapState::Viewable));
    EXPECT_EQ(testing_support::read_file(list), "{\"recorders\": [{\"id\": \"x\"}]");
    EXPECT_FALSE(std::filesystem::exists(desktop.data_dir() / "recorders.tmp"));
}

TEST(ManagerStart, ApplicationThatCannotBeBuiltEndsWith101) {
    DesktopSession desktop;
    std::vector<std::string> env = desktop.env();
    // Only a copy is changed, and spawn is called directly because desktop.start would use the
    // session's own environment. The rfind from position 0 matches the prefix alone.
    for (auto& e : env)
        if (e.rfind("DISPLAY=", 0) == 0) e = "DISPLAY=:9999";
    auto done = testing_support::spawn({kManager}, env).wait(20s);
    EXPECT_EQ(done.exit_code, 101);
    EXPECT_EQ(done.err, "Torvena Manager failed to start: cannot open display: :9999\n");
    // The start has to fail before it makes its data folder: the session creates only the parent,
    // "data".
    EXPECT_FALSE(std::filesystem::exists(desktop.data_dir()));
}

TEST(ManagerStart, SetupThatFailsEndsWith101AndNoWindow) {
    DesktopSession desktop;
    std::vector<std::string> env = desktop.env();
    // A data folder that is not an absolute path can't be trusted as the
    // application's data folder.
    for (auto& e : env)
        if (e.rfind("XDG_DATA_HOME=", 0) == 0) e = "XDG_DATA_HOME=relative/data";
    // HOME still holds an absolute path, so this expects a relative XDG_DATA_HOME to end the start
    // rather than be passed over for HOME.
    auto done = testing_support::spawn({kManager}, env).wait(30s);
    EXPECT_EQ(done.exit_code, 101);
    EXPECT_EQ(done.err,
              "Couldn't find the application data folder: neither $XDG_DATA_HOME nor $HOME is usable\n");
    EXPECT_EQ(state_of(desktop), MapState::Missing);
}

TEST(ManagerStart, ElevatedModesAreDecidedBeforeTheSingleInstanceGuard) {
    DesktopSession desktop;
    auto running = desktop.start({kManager, "--background"});
    ASSERT_TRUE(testing_support::wait_until(
        [&] { return std::filesystem::exists(desktop.home() / "runtime" / "com.torvena.manager.sock"); }, kStartLimit));
    // The elevated copy runs even though a normal instance runs; it never
    // hands over, so its own exit code comes back.
    auto done = desktop.run({kManager, "--service", "bogus"}, 20s);
    // A hand-over gives 0 and a failed start gives 101, so neither may come back here. A hand-over
    // would also make the window viewable, which the last check rules out.
    EXPECT_NE(done.exit_code, 0);
    EXPECT_NE(done.exit_code, 101);
    EXPECT_NE(state_of(desktop), MapState::Viewable);
}

}  // namespace
