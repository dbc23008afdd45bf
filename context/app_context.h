// The application's built-in configuration, fixed when the program is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace context {

// One embedded web file, brotli-compressed.
struct AssetEntry {
    std::string_view path;  // "/index.html", "/assets/…"
    const unsigned char* data;
    std::size_t size;
};

// Hashes of the inline scripts and styles of one HTML page.
struct PageHashes {
    std::string_view page;
    std::span<const std::string_view> hashes;
};

// The embedded web console: entries sorted by path, with the CSP sources of
// its script files ('sha256-…'), sorted.
struct AssetTable {
    std::span<const AssetEntry> entries;
    std::span<const std::string_view> script_hashes;
    std::span<const PageHashes> page_hashes;

    const AssetEntry* find(std::string_view path) const;
};

// The table generated from the built console at build time.
const AssetTable& embedded_assets();

struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;
    std::string text() const;
};

struct MainWindowSettings {
    std::string label = "main";
    bool create = false;
    std::string url = "index.html";
    std::string title = "Torvena Manager";
    double width = 1180;
    double height = 800;
    double min_width = 900;
    double min_height = 600;
    bool center = true;
    bool visible = false;
    bool use_https_scheme = false;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool decorated = true;
    bool focused = true;
    bool fullscreen = false;
    bool maximized = false;
    bool always_on_top = false;
    bool transparent = false;
    bool skip_taskbar = false;
};

struct PackageDetails {
    std::string name;
    Version version;
    std::string authors;
    std::string description;
    std::string package_name;
};

struct RgbaIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row by row
};

// What the page may call of the window shell's own commands. Our shell
// offers the page no commands of its own, so nothing is granted; the
// application's commands are not restricted by this table.
struct CommandPermissions {
    std::vector<std::string> granted_to_main;
    bool restricts_app_commands = false;
};

struct AppContext {
    std::string product_name;
    std::string binary_name;
    Version version;
    std::string identifier;
    std::vector<MainWindowSettings> window_settings;
    std::string security_policy;
    std::string frontend_dir;
    bool global_scripting = true;
    std::vector<std::string> icons;
    PackageDetails package;
    std::optional<RgbaIcon> window_icon;
    std::vector<std::string> scripts;
    CommandPermissions permissions;
    const AssetTable* assets = nullptr;

    const MainWindowSettings* window(std::string_view label) const;
};

// Builds the context from built-in values; keeps a reference to `assets`,
// which lives for the whole program.
AppContext build_app_context(const AssetTable& assets);

}  // namespace context
