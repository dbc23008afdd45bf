/*
 * Moves each pixel's alpha byte to the front: 10 20 30 FF becomes FF 10 20 30.
 */
#include "tray/icon_pixmap.h"

namespace tray {

std::vector<std::uint8_t> argb_network_order(const context::RgbaIcon& icon) {
    std::vector<std::uint8_t> out(icon.rgba.size());
    // A trailing partial pixel is left as zeros.
    for (std::size_t i = 0; i + 3 < icon.rgba.size(); i += 4) {
        out[i] = icon.rgba[i + 3];
        out[i + 1] = icon.rgba[i];
        out[i + 2] = icon.rgba[i + 1];
        out[i + 3] = icon.rgba[i + 2];
    }
    return out;
}

}  // namespace tray
