/*
 * Splits an address into scheme and host and judges it by them. The window policies use
 * classify_url to choose between view, opener and refusal, while bridge_caller_allowed applies a
 * narrower test to pages that call commands.
 */
#include "webview/url_policy.h"

#include <glib.h>

namespace webview {

std::string app_page_url(std::string_view page) {
    return std::string(kAppScheme) + "://" + std::string(kAppHost) + "/" + std::string(page);
}

std::optional<ParsedUrl> parse_url(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::string copy(text);
    // Percent-escapes stay as written, and the host is not treated as a DNS name.
    GUri* uri = g_uri_parse(copy.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_NON_DNS), nullptr);
    if (uri == nullptr) return std::nullopt;
    ParsedUrl parsed;
    gchar* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
    parsed.scheme = scheme;
    g_free(scheme);
    // A missing host and an empty one both become none.
    if (const char* host = g_uri_get_host(uri); host != nullptr && *host != '\0') parsed.host = host;
    g_uri_unref(uri);
    return parsed;
}

// Only the scheme counts here; the host is compared in bridge_caller_allowed.
UrlKind classify_url(const ParsedUrl& url) {
    if (url.scheme == "blob" || url.scheme == "about" || url.scheme == kAppScheme) return UrlKind::Internal;
    // Our pages are never served over HTTP, so every http(s) address is
    // someone else's, the name localhost included.
    if (url.scheme == "http" || url.scheme == "https") return UrlKind::External;
    if (url.scheme == "mailto") return UrlKind::External;
    return UrlKind::Refused;
}

bool bridge_caller_allowed(const char* page_uri) {
    if (page_uri == nullptr) return false;
    auto parsed = parse_url(page_uri);
    return parsed && parsed->scheme == kAppScheme && parsed->host == std::string(kAppHost);
}

}  // namespace webview
