// How a camera's state is named and which cameras stay out of every list.
#pragma once

#include <optional>
#include <string_view>

namespace core {

enum class Availability { Unknown, Available, Unavailable };

// "online", "degraded" or "offline".
std::string_view camera_status(std::optional<std::string_view> stream_state, Availability available);

// The recorder's helper streams ("all", "all_others", "~…") are not cameras.
bool is_hidden_camera(std::string_view name);

}  // namespace core
