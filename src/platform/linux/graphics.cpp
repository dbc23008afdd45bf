/*
 * Looks for a render node this process may open and reads Mesa's switch; Graphics::hardware_gl
 * combines the two answers.
 */
#include "platform/graphics.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace platform {

namespace {

bool has_openable_render_node(const std::filesystem::path& dri_dir) {
    std::error_code ec;
    // With the error code, a missing or unreadable folder ends the loop instead of throwing, and
    // counts as no node.
    for (std::filesystem::directory_iterator it(dri_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A node the user may not both read and write is passed over, and the search goes on.
        if (name.rfind("renderD", 0) == 0 && access(it->path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

// Mesa's reading of a boolean switch: these words turn it on, anything else leaves it off.
bool switched_on(std::string_view value) {
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "1" || lower == "true" || lower == "y" || lower == "yes";
}

}  // namespace

Graphics probe_graphics(const std::filesystem::path& dri_dir, std::string_view libgl_always_software) {
    return {has_openable_render_node(dri_dir), switched_on(libgl_always_software)};
}

}  // namespace platform
