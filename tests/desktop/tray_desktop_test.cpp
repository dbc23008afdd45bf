// The application handle, its main window and the tray together on a virtual
// desktop, driven by a test tray host over the desktop's session bus: a left
// click shows the window, the menu carries the polled status, a failed
// "Open console" shows its error dialog, and "Quit" ends the process with 0.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "context/app_context.h"
#include "platform/platform.h"
#include "support/desktop_session.h"
#include "support/sni_host.h"
#include "support/sni_menu_painter.h"
#include "support/tray_x_dialogs.h"
#include "support/x_window.h"
#include "tray/tray.h"
#include "application/app.h"
#include "webview/main_window.h"

namespace {

using namespace std::chrono_literals;
using testing_support::DesktopSession;
using testing_support::MapState;

constexpr auto kStartLimit = 180s;  // a cold WebKit start on a loaded machine: a limit, not a speed goal
const std::string kTitle = "Torvena Manager";

std::string bus_address(const DesktopSession& desktop) {
    const std::string key = "DBUS_SESSION_BUS_ADDRESS=";
    for (const auto& e : desktop.env())
        if (e.rfind(key, 0) == 0) return e.substr(key.size());
    return "";
}

// The manager as the setup step builds it, with a running recorder of two
// cameras standing in for the service and the recorder connection.
[[noreturn]] void run_manager(const std::vector<std::string>& env, bool background) {
    clearenv();
    for (const auto& e : env) putenv(strdup(e.c_str()));
    if (!gtk_init_check(nullptr, nullptr)) _exit(90);
    context::AppContext ctx = context::build_app_context(context::embedded_assets());
    platform::Platform platform = platform::default_platform(ctx.identifier);
    application::App app(std::move(ctx), std::move(platform));
    const context::MainWindowSettings* settings = app.context().window("main");
    if (settings == nullptr || !webview::build_main_window(app, *settings).ok()) _exit(91);

    tray::TrayDeps deps;
    deps.read_service_status = [] { return tray::ServiceSummary{true, "running"}; };
    deps.local_api_json = [](const net::RecorderPath& path) -> std::optional<json::Value> {
        if (path.text() == "/v1/health") return *json::parse(R"({"cameras_total":2})");
        return std::nullopt;
    };
    deps.console_url = [] {
        return util::Result<std::string>(util::fail("The local recorder isn't running. Start it, then try again."));
    };
    deps.control_service = [](const std::string&) { return util::Result<void>(); };
    if (!tray::build_tray(app, std::move(deps)).ok()) _exit(92);
    if (!background) webview::show_main_window(app);

    gtk_main();
    std::fflush(nullptr);
    _exit(app.exit_code());
}

template <class F>
bool eventually(F condition) {
    return testing_support::sni_eventually(condition, kStartLimit);
}

TEST(TrayDesktop, ClicksShowTheWindowOrTheErrorAndQuitEndsTheProcessWithZero) {
    testing_support::tolerate_vanishing_windows();
    DesktopSession desktop;
    // Both children are forked before this process starts any thread.
    testing_support::SniMenuPainter painter(desktop.display());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) run_manager(desktop.env(), true);
    testing_support::Child manager(pid, -1, -1);

    testing_support::SniHost host(bus_address(desktop));
    host.become_watcher();
    ASSERT_TRUE(eventually([&] { return !host.registered().empty(); })) << "manager: " << manager.wait(0ms).exit_code;
    const std::string item = host.registered().front();

    const std::string status = "Running \u00b7 2 cameras";
    ASSERT_TRUE(eventually([&] { return host.menu(item).at(0).label == status; }));
    EXPECT_EQ(host.tooltip_title(item), "Torvena Manager: " + status);
    EXPECT_NE(testing_support::window_map_state(desktop.display(), kTitle), MapState::Viewable);

    host.click_icon(item, "Activate");
    EXPECT_TRUE(
        eventually([&] { return testing_support::window_map_state(desktop.display(), kTitle) == MapState::Viewable; }));

    // "Open console" fails here: its sentence comes up in an error dialog.
    const auto menu = host.menu(item);
    auto id_of = [&](const std::string& label) { return testing_support::menu_entry_id(menu, label); };
    host.click_menu(item, id_of("Open console"));
    EXPECT_TRUE(eventually([&] { return testing_support::count_viewable_dialogs(desktop.display(), kTitle) == 1; }));

    // The picture is clearer with the console drawn behind the menu; it is
    // only a picture, so a slow page doesn't fail the test.
    const testing_support::Rgb brand{0x1d, 0x4e, 0xd8};
    testing_support::wait_until(
        [&] { return testing_support::count_screen_pixels(desktop.display(), brand, "") > 20000; }, kStartLimit);
    if (painter.show(host.menu(item))) {
        std::filesystem::create_directories(TORVENA_ARTIFACT_DIR);
        testing_support::count_screen_pixels(desktop.display(), {0, 0, 0},
                                             std::string(TORVENA_ARTIFACT_DIR) + "/tray-menu.png");
    }

    host.click_menu(item, id_of("Quit"));
    EXPECT_EQ(manager.wait(kStartLimit).exit_code, 0);
}

TEST(TrayDesktop, WithoutASessionBusTheManagerRunsWithoutATray) {
    testing_support::tolerate_vanishing_windows();
    DesktopSession desktop;
    std::vector<std::string> env = desktop.env();
    for (auto& e : env)
        if (e.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0)
            e = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (desktop.home() / "no-bus").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) run_manager(env, false);
    testing_support::Child manager(pid, -1, -1);
    EXPECT_TRUE(eventually([&] {
        return testing_support::window_map_state(desktop.display(), kTitle) == MapState::Viewable;
    })) << "manager: "
        << manager.wait(0ms).exit_code;
    EXPECT_TRUE(manager.running());
}

}  // namespace
