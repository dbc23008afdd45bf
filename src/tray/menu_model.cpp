/*
 * Builds the menu's starting entries; their ids are what clicks report and what later text or
 * enabled changes look up.
 */
#include "tray/menu_model.h"

namespace tray {

std::vector<TrayMenuItem> tray_menu_items() {
    // One value, copied into both places.
    const TrayMenuItem separator{"", "", true};
    return {
        {kStatusItem, "Checking the recorder\u2026", false},  // a label, never clickable
        separator,
        {kOpenItem, "Open Torvena Manager", true},
        {kConsoleItem, "Open console", true},
        {kRestartItem, "Restart recorder", true},
        separator,
        {kQuitItem, "Quit", true},
    };
}

}  // namespace tray
