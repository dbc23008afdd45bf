/*
 * Turns menu ids and icon events into calls on TrayApp. Window and exit calls are made directly,
 * while opening the console and restarting go through `spawn`, because their calls may take a
 * while; their failures end in show_error.
 */
#include "tray/tray_actions.h"

#include "tray/menu_model.h"

namespace tray {

namespace {

// The user declined the administrator prompt: they know, so nothing is shown.
constexpr std::string_view kDeclined = "Cancelled.";

}  // namespace

void on_tray_menu(const TrayApp& app, std::string_view item_id) {
    if (item_id == kOpenItem) {
        app.show_window();
    } else if (item_id == kQuitItem) {
        app.request_exit(0);
    } else if (item_id == kConsoleItem) {
        // The task gets its own copy of `app`, as it may still run after the caller's reference
        // has ended.
        app.spawn([app] { tray_open_console(app); });
    } else if (item_id == kRestartItem) {
        app.spawn([app] { tray_restart_recorder(app); });
    }
}

void on_tray_icon(const TrayApp& app, const TrayIconEvent& event) {
    if (event.kind == TrayIconEvent::Kind::Click && event.button == MouseButton::Left && event.state == ButtonState::Up)
        app.show_window();
}

void tray_open_console(const TrayApp& app) {
    auto url = app.deps.console_url();
    if (!url) {
        app.show_error(url.error());
        return;
    }
    if (auto opened = app.open_url(*url); !opened) app.show_error("Couldn't open the browser: " + opened.error());
}

void tray_restart_recorder(const TrayApp& app) {
    auto done = app.deps.control_service("restart");
    // Compared as a whole text, so a longer message that merely begins with "Cancelled." is still
    // shown.
    if (!done && done.error() != kDeclined) app.show_error(done.error());
}

}  // namespace tray
