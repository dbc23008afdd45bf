// The tray icon's picture in the form a StatusNotifierItem host reads.
#pragma once

#include <cstdint>
#include <vector>

#include "context/app_context.h"

namespace tray {

// ARGB32 in network byte order (A, R, G, B per pixel), row by row.
std::vector<std::uint8_t> argb_network_order(const context::RgbaIcon& icon);

}  // namespace tray
