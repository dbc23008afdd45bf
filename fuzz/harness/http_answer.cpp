// The local recorder's HTTP answers over its socket, whole and as they
// arrive.
#include <string_view>

#include "http1/http_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto whole = http1::parse_http_answer(bytes);
    if (!whole && whole.error().empty()) __builtin_trap();
    for (std::size_t cut : {size / 2, size}) (void)http1::answer_before_close(bytes.substr(0, cut));
    return 0;
}
