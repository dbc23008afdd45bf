// The pure rules of recorder requests; the exchanges themselves are tested
// against a real TLS server in pinned_https_test.cpp.
#include "net/recorder_request.h"

#include <gtest/gtest.h>

#include "net/text.h"
#include "util/utf8.h"

namespace {

TEST(BaseUrl, PutsAnIpv6HostInBrackets) {
    EXPECT_EQ(net::base_url("https", "192.168.1.20", 9997), "https://192.168.1.20:9997");
    EXPECT_EQ(net::base_url("https", "fe80::1", 8443), "https://[fe80::1]:8443");
    EXPECT_EQ(net::base_url("http", "127.0.0.1", 80), "http://127.0.0.1:80");
}

TEST(RecorderPath, AcceptsOnlyPathsOfTheRecorder) {
    const std::pair<std::string, bool> cases[] = {
        {"/", true},
        {"/v1/system/info", true},
        {"/search?q=a b#x%20", true},
        {"/caf\xC3\xA9", true},
        {"", false},
        {"v1/x", false},
        {"//host/x", false},
        {"/a\\b", false},
        {"/a\tb", false},
        {"/a\nb", false},
        {std::string("/a\0b", 4), false},
        {"/a\x7F", false},
        {"/a\xC2\x85", false},  // U+0085, next line
        {"/a\xC2\xA0", true},   // U+00A0 is not a control character
    };
    for (const auto& [path, ok] : cases) {
        auto checked = net::RecorderPath::parse(path);
        EXPECT_EQ(checked.ok(), ok) << path;
        if (ok) {
            EXPECT_EQ(checked->text(), path);
        } else {
            EXPECT_EQ(checked.error(), "Not a recorder path: " + path);
        }
    }
}

TEST(RecorderUrl, EncodesWhatBrowsersEncodeAndDropsTheFragment) {
    const std::pair<std::string, std::string> cases[] = {
        {"/v1/x", "/v1/x"},
        {"/search?q=a b", "/search?q=a%20b"},
        {"/a b/\"c\"?x='y'", "/a%20b/%22c%22?x=%27y%27"},
        {"/caf\xC3\xA9", "/caf%C3%A9"},
        {"/x%20y?z#frag ment", "/x%20y?z"},
        {"/{a}`<b>?{c}", "/%7Ba%7D%60%3Cb%3E?{c}"},
    };
    for (const auto& [path, url] : cases) EXPECT_EQ(net::recorder_url("https://h:1", path), "https://h:1" + url);
}

TEST(DecodeLossy, ReplacesEachBrokenSequenceOnce) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xE2\x82" "x", "\xEF\xBF\xBD" "x"},              // a cut-short sequence is one replacement
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is three
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(util::lossy_utf8(bytes), text);
}

TEST(DescribeSendError, ChoosesTheSentenceInItsOrder) {
    const std::string changed(net::kChangedCertificate);
    struct Case {
        net::SendError error;
        std::string sentence;
    };
    const Case cases[] = {
        {{"SSL peer certificate was not OK", {"certificate rejected", "invalid peer certificate: ApplicationVerificationFailure"}, true, false, true},
         changed},
        // Only the flag tells a pin refusal, never the words of a cause.
        {{"outer", {"x ApplicationVerificationFailure y", "inner"}, false, false}, "inner"},
        {{"invalid peer certificate", {}, false, false}, "invalid peer certificate"},
        {{"Couldn't connect to server", {"Failed to connect", "Connection refused (os error 111)"}, true, false},
         "Couldn't connect to the recorder (Connection refused (os error 111))."},
        {{"Timeout was reached", {"Connection timed out after 10001 milliseconds"}, true, true},
         "Couldn't connect to the recorder (Connection timed out after 10001 milliseconds)."},
        {{"operation timed out", {}, false, true}, "The recorder didn't answer in time."},
        {{"Failure when receiving data from the peer", {"Connection reset by peer (os error 104)"}, false, false},
         "Connection reset by peer (os error 104)"},
        {{"invalid HTTP header name", {}, false, false}, "invalid HTTP header name"},
    };
    for (const auto& c : cases) EXPECT_EQ(net::describe_send_error(c.error), c.sentence) << c.error.text;
}

}  // namespace
