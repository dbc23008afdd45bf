// The manager as its setup step builds it, looking after the recorder
// simulator as the recorder on this computer: a stand-in service manager
// says the service runs, the simulator answers on its local socket and over
// pinned HTTPS. The tray shows what the recorder reports, the console opens
// in the "browser", and diagnostics are saved through the Save dialog.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "commands/dispatch.h"
#include "lib/setup.h"
#include "support/desktop_session.h"
#include "support/fake_systemd.h"
#include "support/recorder_sim.h"
#include "support/sni_bus.h"
#include "support/sni_host.h"
#include "support/sni_menu_painter.h"
#include "support/x_window.h"
#include "support/zip_listing.h"

namespace {

using namespace std::chrono_literals;
using testing_support::DesktopSession;

constexpr auto kLimit = 180s;  // a cold WebKit start on a machine busy with other tests: a limit, not a speed goal
constexpr auto kSaveLimit = 240s;  // the dialog, a local sign-in, the checks (3 s port, up to 10 s cloud) and the zip

std::string session_bus(const DesktopSession& desktop) {
    const std::string key = "DBUS_SESSION_BUS_ADDRESS=";
    for (const auto& e : desktop.env())
        if (e.rfind(key, 0) == 0) return e.substr(key.size());
    return "";
}

// Answers the Save dialog as a user would: the folder chosen, then, once the
// dialog shows that folder (it changes folders in the background), the file
// name typed and Save pressed.
gboolean answer_save_dialog(gpointer data) {
    const auto* target = static_cast<const std::filesystem::path*>(data);
    GList* windows = gtk_window_list_toplevels();
    bool answered = false;
    for (GList* w = windows; w != nullptr && !answered; w = w->next) {
        if (!GTK_IS_FILE_CHOOSER_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(w->data);
        gchar* folder = gtk_file_chooser_get_current_folder(chooser);
        const bool there = folder != nullptr && target->parent_path() == folder;
        g_free(folder);
        if (!there) {
            gtk_file_chooser_set_current_folder(chooser, target->parent_path().c_str());
            break;  // look again on the next tick
        }
        gtk_file_chooser_set_current_name(chooser, target->filename().c_str());
        gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_ACCEPT);
        answered = true;
    }
    g_list_free(windows);
    return answered ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

struct Places {
    platform::Platform platform;
    std::string system_bus;
    std::filesystem::path zip;
    std::filesystem::path zip_answer;
};

[[noreturn]] void run_manager(const std::vector<std::string>& env, const Places& places) {
    clearenv();
    for (const auto& e : env) putenv(strdup(e.c_str()));
    testing_support::FakeSystemd systemd(places.system_bus);
    testing_support::FakeUnit running;
    running.main_pid = 4242;
    systemd.set_unit(running);
    if (!gtk_init_check(nullptr, nullptr)) _exit(90);

    application::App app(context::build_app_context(context::embedded_assets()), places.platform);
    app.set_command_handler([&app](application::CommandCall call) { return commands::dispatch(app, std::move(call)); });
    if (!lib::setup(app, false).ok()) _exit(91);

    // Diagnostics asked for as the page asks for them.
    const std::filesystem::path answer_file = places.zip_answer;
    commands::dispatch(app, {"save_diagnostics", R"({"args":{"id":"local"}})", [answer_file](util::Result<std::string> a) {
                                 testing_support::write_file(answer_file, a ? *a : "error: " + a.error());
                             }});
    g_timeout_add(100, answer_save_dialog, const_cast<std::filesystem::path*>(&places.zip));
    // What was on the screen when the test gave up waiting, for its failure message.
    static std::filesystem::path windows_file;
    windows_file = places.zip_answer.string() + ".windows";
    g_timeout_add_seconds(20, [](gpointer) -> gboolean {
        std::string names;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next)
            names += std::string(G_OBJECT_TYPE_NAME(w->data)) + (gtk_widget_get_visible(GTK_WIDGET(w->data)) ? " shown\n" : " hidden\n");
        g_list_free(windows);
        testing_support::write_file(windows_file, names);
        return G_SOURCE_REMOVE;
    }, nullptr);

    gtk_main();
    std::fflush(nullptr);
    _exit(app.exit_code());
}

TEST(ManagerWithRecorder, TrayShowsTheRecorderConsoleOpensAndDiagnosticsAreSaved) {
    DesktopSession desktop;
    testing_support::TempDir dir;
    testing_support::RecorderSim sim(TORVENA_SOURCE_DIR, dir / "manager.sock");
    testing_support::SniBus system_bus;
    testing_support::SniMenuPainter painter(desktop.display());

    Places places;
    auto& p = places.platform;
    p.data_dir = desktop.data_dir();
    p.recorder_data_dir = dir / "recorder";
    std::filesystem::create_directories(p.recorder_data_dir);
    testing_support::write_file(p.recorder_data_dir / "config.yml",
                                "managerSocket: " + sim.local_socket().string() + "\n");
    testing_support::write_file(p.recorder_data_dir / "torvena.log", "2026-03-03 09:00:00 INFO started\n");
    p.runtime_dir = dir / "run";
    p.temp_dir = dir.path();
    p.system_bus = system_bus.address();
    p.journalctl = "/bin/false";
    p.cloud_api_host = "127.0.0.1:9";  // nothing there: the cloud check only warns
    // The "browser" writes down what it was asked to open.
    p.opener = (dir / "opener").string();
    testing_support::write_file(dir / "opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + (dir / "opened").string() + "'\n");
    std::filesystem::permissions(dir / "opener", std::filesystem::perms::owner_all);
    places.system_bus = system_bus.address();
    places.zip = dir / "saved" / "diagnostics.zip";
    places.zip_answer = dir / "zip-answer";
    std::filesystem::create_directories(places.zip.parent_path());

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) run_manager(desktop.env(), places);
    testing_support::Child manager(pid, -1, -1);

    testing_support::SniHost host(session_bus(desktop));
    host.become_watcher();
    ASSERT_TRUE(testing_support::sni_eventually([&] { return !host.registered().empty(); }, kLimit));
    const std::string item = host.registered().front();
    const std::string status = "Running \u00b7 4 cameras \u00b7 12 days left";
    EXPECT_TRUE(testing_support::sni_eventually([&] { return host.menu(item).at(0).label == status; }, kLimit))
        << host.menu(item).at(0).label;
    EXPECT_EQ(host.tooltip_title(item), "Torvena Manager: " + status);

    // The saved zip carries the recorder's own bundle, fetched after signing in locally.
    ASSERT_TRUE(testing_support::wait_until([&] { return std::filesystem::exists(places.zip_answer); }, kSaveLimit))
        << "windows of the manager:\n" << testing_support::read_file(places.zip_answer.string() + ".windows");
    EXPECT_EQ(testing_support::read_file(places.zip_answer), "\"" + places.zip.string() + "\"");
    std::vector<std::string> names;
    for (const auto& e : testing_support::list_zip(places.zip).entries) names.push_back(e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "recorder-bundle.zip"), names.end());
    EXPECT_NE(testing_support::test_zip_with_unzip(places.zip).find("No errors"), std::string::npos);

    const auto menu = host.menu(item);
    auto id_of = [&](const std::string& label) { return testing_support::menu_entry_id(menu, label); };
    host.click_menu(item, id_of("Open console"));
    EXPECT_TRUE(testing_support::wait_until([&] { return std::filesystem::exists(dir / "opened"); }, kLimit));
    EXPECT_EQ(testing_support::read_file(dir / "opened"), "https://localhost:" + std::to_string(sim.port()));

    std::filesystem::create_directories(TORVENA_ARTIFACT_DIR);
    const testing_support::Rgb brand{0x1d, 0x4e, 0xd8};
    testing_support::wait_until(
        [&] { return testing_support::count_screen_pixels(desktop.display(), brand, "") > 20000; }, kLimit);
    testing_support::count_screen_pixels(desktop.display(), brand,
                                         std::string(TORVENA_ARTIFACT_DIR) + "/manager-with-recorder.png");
    if (painter.show(host.menu(item)))
        testing_support::count_screen_pixels(desktop.display(), {0, 0, 0},
                                             std::string(TORVENA_ARTIFACT_DIR) + "/tray-menu-with-recorder.png");

    host.click_menu(item, id_of("Quit"));
    EXPECT_EQ(manager.wait(kLimit).exit_code, 0);
}

}  // namespace
