/*
 * Embeds the raw icon pixels in the program's read-only data and wraps them in an RgbaIcon once
 * their length fits the square size.
 */
#include "context/window_icon.h"

// The picture is built into the program, so the icon never depends on files
// beside the executable.
#define TORVENA_STR2(x) #x
// The extra step lets TORVENA_ICON_RGBA expand before it is quoted; a single # would quote the
// macro's name.
#define TORVENA_STR(x) TORVENA_STR2(x)
asm(".section .rodata\n"
    ".balign 16\n"
    "torvena_window_icon_rgba:\n"
    ".incbin \"" TORVENA_STR(TORVENA_ICON_RGBA) "\"\n"
    "torvena_window_icon_rgba_end:\n"
    ".previous\n");
extern "C" const unsigned char torvena_window_icon_rgba[] asm("torvena_window_icon_rgba");
extern "C" const unsigned char torvena_window_icon_rgba_end[] asm("torvena_window_icon_rgba_end");

namespace context {

std::optional<RgbaIcon> icon_from_rgba(const unsigned char* data, std::size_t size, int side) {
    if (side < 1) side = kStandardIconSize;
    // Four bytes a pixel: side 32 expects 4096 bytes, and any other length gives no icon.
    const auto expected = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4;
    if (data == nullptr || size != expected) return std::nullopt;
    return RgbaIcon{side, side, std::vector<std::uint8_t>(data, data + size)};
}

std::optional<RgbaIcon> load_window_icon() {
    return icon_from_rgba(torvena_window_icon_rgba,
                          static_cast<std::size_t>(torvena_window_icon_rgba_end - torvena_window_icon_rgba),
                          kStandardIconSize);
}

}  // namespace context
