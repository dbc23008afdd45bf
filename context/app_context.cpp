/*
 * Builds the application's fixed description, from version and security policy to window settings
 * and icons, and answers lookups in it. build_app_context fills the context once from the
 * constants here and links it to the caller's asset table; windows are then found by label and
 * assets by path. Lookups return pointers into the stored data, or null when nothing matches.
 */
#include "context/app_context.h"

#include <algorithm>
#include <charconv>

#include "context/window_icon.h"

namespace context {

namespace {

constexpr std::string_view kVersion = "1.35.0";

constexpr std::string_view kSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; media-src 'self' blob:; font-src 'self' data:; "
    "connect-src 'self' ipc: http://ipc.localhost; object-src 'none'; base-uri 'self'";

// Reads up to three dotted numbers: "1.35.0" gives 1, 35 and 0. A part that is missing or doesn't
// start with a digit keeps Version's default, because from_chars leaves its target alone on
// failure.
Version parse_version(std::string_view text) {
    Version v;
    int* parts[] = {&v.major, &v.minor, &v.patch};
    for (int* part : parts) {
        auto dot = text.find('.');
        std::string_view piece = text.substr(0, dot);
        std::from_chars(piece.data(), piece.data() + piece.size(), *part);
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    }
    return v;
}

}  // namespace

// A binary search, so entries must be sorted by path in plain byte order; in an unsorted table,
// paths that exist can be missed.
const AssetEntry* AssetTable::find(std::string_view path) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), path,
                               [](const AssetEntry& e, std::string_view p) { return e.path < p; });
    return it != entries.end() && it->path == path ? &*it : nullptr;
}

std::string Version::text() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

const MainWindowSettings* AppContext::window(std::string_view label) const {
    for (const auto& w : window_settings)
        if (w.label == label) return &w;
    return nullptr;
}

AppContext build_app_context(const AssetTable& assets) {
    AppContext ctx;
    ctx.product_name = "Torvena Manager";
    ctx.binary_name = "torvena-manager";
    ctx.version = parse_version(kVersion);
    ctx.identifier = "com.torvena.manager";
    ctx.window_settings = {MainWindowSettings{}};
    ctx.security_policy = std::string(kSecurityPolicy);
    ctx.frontend_dir = "../ui-dist";
    ctx.global_scripting = true;
    ctx.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                 "icons/icon.ico"};
    // Copies ctx.version, so the version has to be parsed before this.
    ctx.package = PackageDetails{"Torvena Manager", ctx.version, "Torvena",
                                 "Torvena Manager: set up, check and look after Torvena recorders",
                                 "torvena-manager"};
    ctx.window_icon = load_window_icon();
    // Only the address is kept: the table must outlive the context.
    ctx.assets = &assets;
    return ctx;
}

}  // namespace context
