// The strict JSON reader and writer: whatever it reads, writing it and
// reading that again gives the same value.
#include <string_view>

#include "util/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = json::parse({reinterpret_cast<const char*>(data), size});
    if (!value) return 0;
    const std::string written = json::to_compact(*value);
    auto again = json::parse(written);
    if (!again || !(*again == *value)) __builtin_trap();
    if (json::to_compact(*again) != written) __builtin_trap();
    return 0;
}
