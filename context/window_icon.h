// The application's own icon, the default icon of its windows and the tray.
#pragma once

#include <optional>

#include "context/app_context.h"

namespace context {

inline constexpr int kStandardIconSize = 32;  // the desktop's usual large-icon size

// The icon as straight RGBA, or none when the embedded picture is unusable.
std::optional<RgbaIcon> load_window_icon();

// The same rules over given bytes: they must hold exactly size x size pixels.
std::optional<RgbaIcon> icon_from_rgba(const unsigned char* data, std::size_t size, int side);

}  // namespace context
