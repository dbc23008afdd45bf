// Fingerprints as typed or as a recorder sent them: a normalised one is in
// the one form and normalises to itself.
#include <string_view>

#include "pin/fingerprint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto normal = pin::normalize_fingerprint({reinterpret_cast<const char*>(data), size});
    if (!normal) return 0;
    if (normal->size() != 64 || pin::normalize_fingerprint(*normal) != normal) __builtin_trap();
    return 0;
}
