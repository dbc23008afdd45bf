/*
 * Checks the address rules without a window: parsing and classification together, then the test
 * for pages that may call commands.
 */
#include "webview/url_policy.h"

#include <gtest/gtest.h>

namespace {

using webview::UrlKind;

// The upper-case row shows that the scheme is compared in lower case, and the plain http row with
// host app shows that our host name alone does not make an address internal.
TEST(UrlPolicy, ClassifiesByScheme) {
    struct Case {
        const char* url;
        UrlKind kind;
    } cases[] = {
        {"torvena://app/index.html", UrlKind::Internal},
        {"TORVENA://app/settings", UrlKind::Internal},
        {"about:blank", UrlKind::Internal},
        {"blob:torvena://app/5c1e2f", UrlKind::Internal},
        {"https://example.com/docs", UrlKind::External},
        {"http://localhost:8080/", UrlKind::External},
        {"http://app/", UrlKind::External},
        {"mailto:support@example.com", UrlKind::External},
        {"file:///etc/passwd", UrlKind::Refused},
        {"data:text/html,<p>x</p>", UrlKind::Refused},
        {"javascript:alert(1)", UrlKind::Refused},
        {"ftp://example.com/", UrlKind::Refused},
    };
    for (const auto& c : cases) {
        auto parsed = webview::parse_url(c.url);
        // Stops the test here, since the next line dereferences the result.
        ASSERT_TRUE(parsed.has_value()) << c.url;
        EXPECT_EQ(webview::classify_url(*parsed), c.kind) << c.url;
    }
    // Text without a scheme is no absolute URL. The string after it needs an explicit length of
    // 28, 13 characters before the NUL and 14 after, or it would be cut at the NUL.
    EXPECT_FALSE(webview::parse_url("not a url").has_value());
    // Read as a C string this would be our own page; it is not.
    EXPECT_FALSE(webview::parse_url(std::string("torvena://app\0.evil.example/", 28)).has_value());
    EXPECT_EQ(webview::app_page_url("index.html"), "torvena://app/index.html");
}

// Scheme and host must both match: the first refused address has only the right host, the second
// only the right scheme. The blank page is refused too, although classify_url calls it internal.
TEST(Bridge, OnlyTheManagersOwnPagesMayCall) {
    EXPECT_TRUE(webview::bridge_caller_allowed("torvena://app/index.html"));
    EXPECT_TRUE(webview::bridge_caller_allowed("torvena://app/settings#/x"));
    for (const char* uri : {"https://app/", "torvena://evil/index.html", "about:blank", "", "data:text/html,x"})
        EXPECT_FALSE(webview::bridge_caller_allowed(uri)) << uri;
    EXPECT_FALSE(webview::bridge_caller_allowed(nullptr));
}

}  // namespace
