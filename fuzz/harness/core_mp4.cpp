// The console core's reading of a fragmented MP4 initialisation segment: the
// type it gives goes to the browser's media source as it is, so it must be
// the one form the core writes, with codec names of plain characters.
#include <string_view>

#include "core/mp4.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto mime = core::mime_from_init(data, size);
    if (!mime) return 0;
    constexpr std::string_view head = "video/mp4; codecs=\"";
    const std::string_view text(*mime);
    if (!text.starts_with(head) || !text.ends_with('"') || text.size() <= head.size() + 1) __builtin_trap();
    for (char c : text.substr(head.size(), text.size() - head.size() - 1)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == ',';
        if (!plain) __builtin_trap();
    }
    return 0;
}
