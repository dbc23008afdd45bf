// Strict base64: what decodes encodes back to the very same text.
#include <string_view>

#include "util/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = util::base64_decode(text)) {
        if (util::base64_encode(*bytes) != text) __builtin_trap();
    }
    auto back = util::base64_decode(util::base64_encode(text));
    if (!back || *back != text) __builtin_trap();
    return 0;
}
