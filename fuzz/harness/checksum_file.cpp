// Checksum files published beside an installer.
#include <string_view>

#include "update/checksum_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view name : {"TorvenaSetup.exe", ""}) {
        auto digest = update::parse_checksum_file(text, name);
        if (!digest) continue;
        // No digest is an acceptable answer, but one that is returned must be exactly 64 lowercase
        // hex digits: "AB" pairs have to be lowered or refused inside the parser.
        if (digest->size() != 64) __builtin_trap();
        for (char c : *digest)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) __builtin_trap();
    }
    return 0;
}
