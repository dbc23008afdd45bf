// The tray's menu and icon handlers and the two tasks they start.
#include "tray/tray_actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "tray/menu_model.h"

namespace tray {
namespace {

// Records what the handlers ask of the application and gives preset outcomes. By default
// everything succeeds, so a test sets only the result it wants to fail.
struct FakeApp {
    int shown = 0;
    std::vector<int> exits;
    std::vector<std::string> errors;
    std::vector<std::string> opened;
    std::vector<std::string> controls;
    int tasks = 0;
    util::Result<std::string> console = std::string("https://127.0.0.1:9997/");
    util::Result<void> opener;
    util::Result<void> control;

    // The functions point back to this object, so it must outlive the returned TrayApp. They
    // return the outcomes as they stand at call time. Dependencies the handlers don't use stay
    // empty; calling one would throw std::bad_function_call.
    TrayApp app() {
        TrayApp a;
        a.deps.console_url = [this] { return console; };
        a.deps.control_service = [this](const std::string& action) {
            // Noted whatever the outcome, so a test can tell a failed restart from one never
            // requested.
            controls.push_back(action);
            return control;
        };
        a.show_window = [this] { ++shown; };
        a.request_exit = [this](int code) { exits.push_back(code); };
        a.show_error = [this](std::string text) { errors.push_back(std::move(text)); };
        a.open_url = [this](const std::string& url) {
            opened.push_back(url);
            return opener;
        };
        // Runs the work at once on the calling thread, so its effects can be checked as soon as
        // the handler returns. The counter is what shows that the handler went through `spawn`
        // instead of calling the task itself.
        a.spawn = [this](std::function<void()> work) {
            ++tasks;
            work();
        };
        return a;
    }
};

// Pins the menu before the first poll round has written to it: order, ids, texts and enabled
// flags.
TEST(TrayMenu, ItemsStartAsTheUserFirstSeesThem) {
    std::vector<std::tuple<std::string, std::string, bool>> seen;
    for (const auto& item : tray_menu_items()) seen.emplace_back(item.id, item.text, item.enabled);
    // The status entry starts disabled because it is there to be read, not clicked. The two
    // entries with empty id and text are the separators. Console and restart start enabled and
    // keep that until the first round sets them.
    const std::vector<std::tuple<std::string, std::string, bool>> expected = {
        {"status", "Checking the recorder\u2026", false},
        {"", "", true},
        {"open", "Open Torvena Manager", true},
        {"console", "Open console", true},
        {"restart", "Restart recorder", true},
        {"", "", true},
        {"quit", "Quit", true},
    };
    EXPECT_EQ(seen, expected);
}

// Checks every recorded effect for each id, so an item that does something extra fails as surely
// as one that does nothing.
TEST(TrayMenu, EachItemDoesItsOneThing) {
    struct Case {
        const char* id;
        int shown, tasks;
        std::vector<int> exits;
        std::vector<std::string> opened, controls;
    };
    // Open and quit expect 0 tasks since they are called directly; console and restart expect 1.
    // The status line and an unknown id must leave no trace.
    const Case cases[] = {
        {"open", 1, 0, {}, {}, {}},
        {"quit", 0, 0, {0}, {}, {}},
        {"console", 0, 1, {}, {"https://127.0.0.1:9997/"}, {}},
        {"restart", 0, 1, {}, {}, {"restart"}},
        {"status", 0, 0, {}, {}, {}},
        {"bogus", 0, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        FakeApp fake;
        on_tray_menu(fake.app(), c.id);
        EXPECT_EQ(fake.shown, c.shown) << c.id;
        EXPECT_EQ(fake.tasks, c.tasks) << c.id;
        EXPECT_EQ(fake.exits, c.exits) << c.id;
        EXPECT_EQ(fake.opened, c.opened) << c.id;
        EXPECT_EQ(fake.controls, c.controls) << c.id;
        // With the default outcomes no item has a failure to report.
        EXPECT_TRUE(fake.errors.empty()) << c.id;
    }
}

// Starts from the one event that counts and varies it, so each of the three conditions in
// on_tray_icon is tested on its own.
TEST(TrayIcon, OnlyAReleasedLeftClickShowsTheWindow) {
    using K = TrayIconEvent::Kind;
    // A press and its release both arrive as Click events; counting only the release shows the
    // window once per click. The other kinds carry Left and Up as well, which proves that the kind
    // itself is checked.
    const std::pair<TrayIconEvent, int> cases[] = {
        {{K::Click, MouseButton::Left, ButtonState::Up}, 1},
        {{K::Click, MouseButton::Left, ButtonState::Down}, 0},
        {{K::Click, MouseButton::Right, ButtonState::Up}, 0},
        {{K::Click, MouseButton::Middle, ButtonState::Up}, 0},
        {{K::DoubleClick, MouseButton::Left, ButtonState::Up}, 0},
        {{K::Enter, MouseButton::Left, ButtonState::Up}, 0},
        {{K::Move, MouseButton::Left, ButtonState::Up}, 0},
        {{K::Leave, MouseButton::Left, ButtonState::Up}, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        FakeApp fake;
        on_tray_icon(fake.app(), cases[i].first);
        EXPECT_EQ(fake.shown, cases[i].second) << "case " << i;
    }
}

// Follows the console task along its three ways out: opened, no address to open, and an address
// the browser couldn't be started for.
TEST(TrayOpenConsole, OpensTheAddressOrShowsWhyNot) {
    FakeApp ok;
    tray_open_console(ok.app());
    EXPECT_EQ(ok.opened, std::vector<std::string>{"https://127.0.0.1:9997/"});
    EXPECT_TRUE(ok.errors.empty());

    FakeApp no_url;
    no_url.console = util::fail("The local recorder isn't running. Start it, then try again.");
    tray_open_console(no_url.app());
    // Without an address the opener must not be tried, and the reason is shown word for word.
    EXPECT_TRUE(no_url.opened.empty());
    EXPECT_EQ(no_url.errors, std::vector<std::string>{"The local recorder isn't running. Start it, then try again."});

    FakeApp no_browser;
    no_browser.opener = util::fail("Failed to execute child process \u201cxdg-open\u201d (No such file or directory)");
    tray_open_console(no_browser.app());
    // Here the opener's own message gets a prefix, because alone it would not tell the user which
    // action failed.
    EXPECT_EQ(no_browser.errors, std::vector<std::string>{"Couldn't open the browser: Failed to execute child process "
                                                          "\u201cxdg-open\u201d (No such file or directory)"});
}

// Success and a declined administrator prompt both stay silent; any other failure is shown
// unchanged.
TEST(TrayRestartRecorder, OnlyRealFailuresAreShown) {
    // The last case begins with the same word as the declined text but goes on differently, so
    // matching by prefix would wrongly hide it.
    const std::pair<util::Result<void>, std::vector<std::string>> cases[] = {
        {util::Result<void>(), {}},
        {util::fail("Cancelled."), {}},
        {util::fail("That didn't work (code 1). Check the log, then try again."),
         {"That didn't work (code 1). Check the log, then try again."}},
        {util::fail("Cancelled. Try again."), {"Cancelled. Try again."}},
    };
    for (const auto& [outcome, shown] : cases) {
        FakeApp fake;
        fake.control = outcome;
        tray_restart_recorder(fake.app());
        // The restart is requested exactly once in every case: a failure is reported and not
        // retried.
        EXPECT_EQ(fake.controls, std::vector<std::string>{"restart"});
        EXPECT_EQ(fake.errors, shown);
    }
}

}  // namespace
}  // namespace tray
