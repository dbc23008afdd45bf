// The tray icon's identity and its menu as the user first sees it.
#pragma once

#include <string>
#include <vector>

namespace tray {

inline constexpr const char* kTrayIconId = "main";
inline constexpr const char* kTrayTitle = "Torvena Manager";
inline constexpr const char* kTrayTooltipAtStart = "Torvena Manager";

inline constexpr const char* kStatusItem = "status";
inline constexpr const char* kOpenItem = "open";
inline constexpr const char* kConsoleItem = "console";
inline constexpr const char* kRestartItem = "restart";
inline constexpr const char* kQuitItem = "quit";

struct TrayMenuItem {
    std::string id;  // empty for a separator
    std::string text;
    bool enabled = true;
    bool separator() const { return id.empty(); }
};

// The seven entries, top to bottom.
std::vector<TrayMenuItem> tray_menu_items();

}  // namespace tray
