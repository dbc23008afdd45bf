/*
 * Maps a stream state and an availability to a status; a known state decides alone, and
 * availability counts only without one.
 */
#include "core/camera.h"

namespace core {

std::string_view camera_status(std::optional<std::string_view> state, Availability available) {
    if (state == "failed") return "offline";
    if (state == "connected") return "online";
    if (state == "reconnecting") return "degraded";
    return available == Availability::Available ? "online" : "offline";
}

bool is_hidden_camera(std::string_view name) {
    // An empty name is not hidden, and the check keeps front() off an empty view.
    return name == "all" || name == "all_others" || (!name.empty() && name.front() == '~');
}

}  // namespace core
