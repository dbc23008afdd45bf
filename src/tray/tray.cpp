/*
 * Connects the tray item, the application and the status poll. build_tray gets the session bus and
 * passes it to start_tray, which creates the item with its handlers and starts a task running the
 * poll loop. The task and its posted updates share ownership of the item, and both the updates and
 * the final deletion are posted to the UI thread, so the poll never touches the item directly.
 */
#include "tray/tray.h"

#include "platform/opener.h"
#include "tray/error_dialog.h"
#include "tray/menu_model.h"
#include "tray/status_poll.h"
#include "util/tasks.h"
#include "webview/main_window.h"

namespace tray {

namespace {

SniItemSpec item_spec(const TrayApp& app, std::optional<context::RgbaIcon> icon) {
    SniItemSpec spec;
    spec.id = kTrayIconId;
    spec.title = kTrayTitle;
    spec.tooltip = kTrayTooltipAtStart;
    spec.icon = std::move(icon);
    spec.menu = tray_menu_items();
    // Each handler keeps its own copy of `app`, because the reference passed in ends with
    // start_tray while the handlers stay with the item.
    spec.on_menu = [app](std::string_view item_id) { on_tray_menu(app, item_id); };
    spec.on_icon = [app](const TrayIconEvent& event) { on_tray_icon(app, event); };
    return spec;
}

// The item is GTK-side state: whichever thread lets go of it last, it goes
// away on the UI thread.
std::shared_ptr<SniItem> shared_on_ui(std::unique_ptr<SniItem> item) {
    return std::shared_ptr<SniItem>(item.release(), [](SniItem* p) { application::post_to_ui([p] { delete p; }); });
}

void apply_on_ui(const std::shared_ptr<SniItem>& item, const TrayStatus& status) {
    // Captured by value: the round's status is gone once the loop moves on, and the shared pointer
    // keeps the item alive until the update has run.
    application::post_to_ui([item, status] {
        item->set_text(kStatusItem, status.text);
        item->set_enabled(kRestartItem, status.restart_enabled);
        item->set_enabled(kConsoleItem, status.console_enabled);
        item->set_tooltip(tray_tooltip(status.text));
    });
}

}  // namespace

TrayApp tray_app_for(application::App& app, TrayDeps deps) {
    TrayApp tray;
    tray.deps = std::move(deps);
    // The application is captured by reference, so it must outlive every copy of this TrayApp,
    // including those held by handlers and running tasks.
    tray.show_window = [&app] { webview::show_main_window(app); };
    tray.request_exit = [&app](int code) { app.request_exit(code); };
    tray.show_error = [](std::string text) { show_error(std::move(text)); };
    tray.open_url = [&app](const std::string& url) { return platform::open_with(app.platform().opener, url); };
    tray.spawn = [](std::function<void()> work) { util::spawn_task(std::move(work)); };
    return tray;
}

util::Result<std::shared_ptr<SniItem>> start_tray(GDBusConnection* bus, TrayApp app,
                                                  std::optional<context::RgbaIcon> icon, std::function<bool()> pause) {
    auto created = SniItem::create(bus, item_spec(app, std::move(icon)));
    if (!created) return std::move(created).take_error();
    std::shared_ptr<SniItem> item = shared_on_ui(std::move(*created));
    // The task's share of the item lasts until `pause` answers false; after that, the item goes
    // once the caller and any pending updates have let go too.
    util::spawn_task([item, deps = app.deps, pause = std::move(pause)] {
        tray_status_loop(
            deps, [&](const TrayStatus& status) { apply_on_ui(item, status); }, pause);
    });
    return item;
}

util::Result<void> build_tray(application::App& app, TrayDeps deps) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // Reported as success, so setup goes on without a tray.
    if (bus == nullptr) return {};
    auto started = start_tray(bus, tray_app_for(app, std::move(deps)), app.context().window_icon, sleep_one_period);
    // Gives back the reference from g_bus_get_sync before the result is checked, so it is released
    // on failure as well.
    g_object_unref(bus);
    if (!started) return std::move(started).take_error();
    return {};
}

}  // namespace tray
