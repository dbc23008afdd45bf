// The main window's address policy: how an address the page navigates to or
// opens is read and judged, and which page may call the manager's commands.
// What is judged is the scheme the address really has, and only our own
// page is ever let through to the commands.
#include <string>
#include <string_view>

#include "util/utf8.h"
#include "webview/url_policy.h"

namespace {

void must(bool holds) {
    if (!holds) __builtin_trap();
}

bool is_scheme(std::string_view s) {
    if (s.empty() || !(s[0] >= 'a' && s[0] <= 'z')) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = webview::parse_url(text);
    const bool has_nul = text.find('\0') != std::string::npos;
    if (has_nul) must(!parsed);
    if (parsed) {
        // The scheme is the text's own first word, as written.
        must(is_scheme(parsed->scheme));
        must(util::ascii_lowercase(std::string_view(text).substr(0, parsed->scheme.size() + 1)) ==
             parsed->scheme + ":");
        const auto kind = webview::classify_url(*parsed);
        const std::string& s = parsed->scheme;
        must((kind == webview::UrlKind::Internal) == (s == "blob" || s == "about" || s == webview::kAppScheme));
        must((kind == webview::UrlKind::External) == (s == "http" || s == "https" || s == "mailto"));
    }
    // Only our own scheme and host are let through, and exactly those.
    if (!has_nul) {
        const bool ours = parsed && parsed->scheme == webview::kAppScheme && parsed->host == std::string(webview::kAppHost);
        must(webview::bridge_caller_allowed(text.c_str()) == ours);
    }
    return 0;
}
