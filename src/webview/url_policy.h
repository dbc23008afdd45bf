// Which addresses the main window may load itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace webview {

// The private scheme and host that serve the application's own pages.
inline constexpr std::string_view kAppScheme = "torvena";
inline constexpr std::string_view kAppHost = "app";
// The start page's address, from the window's `url` setting.
std::string app_page_url(std::string_view page);

enum class UrlKind {
    Internal,  // stays in the web view
    External,  // belongs to the system's browser or mail program
    Refused,   // loaded nowhere
};

struct ParsedUrl {
    std::string scheme;  // lower case
    std::optional<std::string> host;
};

// None when `text` is not an absolute URL. A text holding a NUL is none
// too: the URL reader would stop there and judge only what came before.
std::optional<ParsedUrl> parse_url(std::string_view text);

UrlKind classify_url(const ParsedUrl& url);

// Only our own pages may call commands: the page's address is on our scheme
// and host.
bool bridge_caller_allowed(const char* page_uri);

}  // namespace webview
