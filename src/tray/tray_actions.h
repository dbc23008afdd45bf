// What the tray's menu and icon do when used. The handlers run on the UI
// thread and only start tasks or do quick window work; the two tasks run off
// it and report failures in an error dialog.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tray/tray_deps.h"
#include "util/result.h"

namespace tray {

// What the tray uses of the application: built from the application handle
// by tray.h, or from fakes in tests.
struct TrayApp {
    TrayDeps deps;
    std::function<void()> show_window;
    std::function<void(int code)> request_exit;
    // Shows an error dialog without waiting for it.
    std::function<void(std::string text)> show_error;
    // Hands an address to the system's browser.
    std::function<util::Result<void>(const std::string& url)> open_url;
    std::function<void(std::function<void()> work)> spawn;
};

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Up, Down };

struct TrayIconEvent {
    enum class Kind { Click, DoubleClick, Enter, Move, Leave };
    Kind kind = Kind::Click;
    MouseButton button = MouseButton::Left;
    ButtonState state = ButtonState::Up;
};

// A click on the menu item `item_id`.
void on_tray_menu(const TrayApp& app, std::string_view item_id);

// Only a released left click brings the window forward; the menu is the
// tray's business on a right click.
void on_tray_icon(const TrayApp& app, const TrayIconEvent& event);

// Tasks started by the menu.
void tray_open_console(const TrayApp& app);
void tray_restart_recorder(const TrayApp& app);

}  // namespace tray
