// The recorder's event lists as the console decodes them.
#include <string_view>

#include "core/events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto events = core::decode_events({reinterpret_cast<const char*>(data), size});
    if (!events && events.error().empty()) __builtin_trap();
    return 0;
}
