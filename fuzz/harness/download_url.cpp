// Update addresses from the maker's answers and redirects: an accepted
// address reads back as itself.
#include <string_view>

#include "update/download_url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto url = update::parse_web_url(text);
    // Web addresses are the ones fetched; other schemes are only ever refused.
    if (url && (url->scheme == "https" || url->scheme == "http")) {
        auto again = update::parse_web_url(url->text);
        if (!again || again->text != url->text) __builtin_trap();
        (void)update::last_path_segment(*url);
    }
    if (auto checked = update::check_download_url(text, "download.example.com")) {
        if (checked->scheme != "https" || checked->host != "download.example.com") __builtin_trap();
    }
    return 0;
}
