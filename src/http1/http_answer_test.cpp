/*
 * Exercises the answer parser, the early-completion check, the request renderer and the text
 * helpers on literal byte strings, with no socket involved. The table test hands whole answers to
 * parse_http_answer and compares either the decoded body or the exact error fragment. The later
 * tests pin header order, when an answer counts as finished while the connection is still open,
 * and the request bytes. They share only constant input builders, so the tests don't depend on
 * their order.
 */
#include "http1/http_answer.h"

#include <gtest/gtest.h>

#include "util/utf8.h"

namespace http1 {
namespace {

const std::string kHead = "HTTP/1.1 200 OK\r\n";

// Gives `n` header lines but no blank line, so the caller must add one more CRLF to end the head.
// headers(64) lands exactly on kMaxHeaders and headers(65) is one over.
std::string headers(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "X-" + std::to_string(i) + ": v\r\n";
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::string body_or_error;  // the body when `ok`, else the exact fragment
    bool ok;
};

TEST(ParseHttpAnswer, BodiesAndFaults) {
    // Neighbouring rows mark both sides of a rule. "0\r\n" ends a chunked body even without a
    // final blank line, while a bare "0" is cut short. "+A " is read as hex 10 and so takes all
    // ten digits. The size of 1 followed by sixteen zeros is 2^64, one more than 64 bits can hold.
    const Case cases[] = {
        {"content length", kHead + "Content-Length: 5\r\n\r\nhelloEXTRA", "hello", true},
        {"plus sign", kHead + "Content-Length: +5\r\n\r\nhello", "hello", true},
        {"no length: every byte after the head", kHead + "X: y\r\n\r\nall of it", "all of it", true},
        {"chunked with extension", kHead + "Transfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n0\r\n", "hello", true},
        {"chunked in a list, any case", kHead + "Transfer-Encoding: gzip, Chunked\r\n\r\n2\r\nhi\r\n0\r\n", "hi", true},
        {"chunked beats content length", kHead + "Content-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\n",
         "hi", true},
        {"only the first transfer-encoding counts",
         kHead + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\nabc", "abc", true},
        {"hex sizes and trailers", kHead + "Transfer-Encoding: chunked\r\n\r\n+A \r\n0123456789\r\n0\r\nT: x\r\n", "0123456789",
         true},
        {"64 headers", kHead + headers(64) + "\r\n", "", true},
        {"chunked without the line after 0", kHead + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0",
         "the recorder's answer was cut short", false},
        {"chunk shorter than its size", kHead + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel", "the recorder's answer was cut short",
         false},
        {"bad chunk size", kHead + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n", "bad chunk size", false},
        {"empty chunk size", kHead + "Transfer-Encoding: chunked\r\n\r\n\r\n", "bad chunk size", false},
        {"chunk size beyond 64 bits", kHead + "Transfer-Encoding: chunked\r\n\r\n10000000000000000\r\n", "bad chunk size", false},
        {"chunk size not UTF-8", kHead + "Transfer-Encoding: chunked\r\n\r\n5\xff\r\nhello\r\n", "bad chunk size", false},
        {"negative length", kHead + "Content-Length: -5\r\n\r\nhello", "bad Content-Length from the recorder", false},
        {"two numbers", kHead + "Content-Length: 5 5\r\n\r\nhello", "bad Content-Length from the recorder", false},
        {"empty length", kHead + "Content-Length:\r\nX: y\r\n\r\nhello", "bad Content-Length from the recorder", false},
        {"body shorter than its length", kHead + "Content-Length: 6\r\n\r\nhello", "the recorder's answer was cut short", false},
        {"nothing at all", "", "the recorder's answer was cut short", false},
        {"head not finished", kHead + "Content-Length: 5\r\n", "the recorder's answer was cut short", false},
        {"65 headers", kHead + headers(65) + "\r\n", "bad answer from the recorder: too many headers", false},
        {"not HTTP", "XTTP/1.1 200 OK\r\n\r\n", "bad answer from the recorder: invalid HTTP version", false},
        {"bad status", "HTTP/1.1 2x0 OK\r\n\r\n", "bad answer from the recorder: invalid response status", false},
        {"control byte in a value", kHead + "X: a\x01z\r\n\r\n", "bad answer from the recorder: invalid header value", false},
        {"lone CR", kHead + "X: y\rZ\r\n\r\n", "bad answer from the recorder: invalid new line", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = parse_http_answer(c.bytes);
        // This must be an ASSERT: the next line picks body or error by `c.ok`, which only makes
        // sense when the outcome matches. A mismatch therefore ends the whole table at that row.
        ASSERT_EQ(answer.ok(), c.ok) << (answer.ok() ? answer->body : answer.error());
        EXPECT_EQ(c.ok ? answer->body : answer.error(), c.body_or_error);
    }
}

// A 500 still parses as an answer. Of the value "  caf\xc3\xa9 \xff\t " only the outer blanks go;
// the inner space stays and the stray 0xFF becomes U+FFFD. Repeated names remain separate entries.
TEST(ParseHttpAnswer, KeepsStatusAndHeadersInOrder) {
    auto answer = parse_http_answer(
        "HTTP/1.1 500 Internal Server Error\r\nX-Name:  caf\xc3\xa9 \xff\t \r\nSet-Thing: a\r\nset-thing: b\r\n"
        "Content-Length: 4\r\n\r\nbusy");
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(answer->status, 500);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"x-name", "caf\xc3\xa9 \xef\xbf\xbd"}, {"set-thing", "a"}, {"set-thing", "b"}, {"content-length", "4"}};
    EXPECT_EQ(answer->headers, expected);
    EXPECT_EQ(answer->body, "busy");
}

TEST(AnswerBeforeClose, OnlyWithAContentLengthAndAWholeBody) {
    EXPECT_TRUE(answer_before_close(kHead + "Content-Length: 5\r\n\r\nhello"));
    EXPECT_FALSE(answer_before_close(kHead + "Content-Length: 5\r\n\r\nhell"));
    // Without a length more body could still arrive, so only the close can end this answer.
    EXPECT_FALSE(answer_before_close(kHead + "\r\nhello"));
    EXPECT_FALSE(answer_before_close(kHead + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n"));
    // Content-Length makes the answer eligible, but the body is still decoded as chunked. The
    // stated length of 1 therefore doesn't cut "hello" down.
    EXPECT_TRUE(answer_before_close(kHead + "Transfer-Encoding: chunked\r\nContent-Length: 1\r\n\r\n5\r\nhello\r\n0\r\n"));
}

// Comparing the whole string pins header order and spelling too. "{}" gives a length of 2 and adds
// the Content-Type line, which an empty body leaves out.
TEST(RenderRequest, EmptyBodyHasALengthAndNoType) {
    EXPECT_EQ(render_request("GET", "/local/v1/status"),
              "GET /local/v1/status HTTP/1.1\r\nHost: localhost\r\nUser-Agent: torvena-manager\r\n"
              "Accept: application/json\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(render_request("POST", "/x", "{}"),
              "POST /x HTTP/1.1\r\nHost: localhost\r\nUser-Agent: torvena-manager\r\n"
              "Accept: application/json\r\nConnection: close\r\nContent-Length: 2\r\n"
              "Content-Type: application/json\r\n\r\n{}");
}

TEST(LossyText, ReplacesInvalidSequencesAndTrimsUnicodeSpace) {
    // The literals are split because `b` and `c` are hex digits and would be swallowed by the
    // escape before them. \xe2\x82 starts a three-byte sequence that breaks off, so both bytes
    // share one replacement.
    EXPECT_EQ(util::lossy_utf8("a\xff" "b\xe2\x82" "c"), "a\xef\xbf\xbd" "b\xef\xbf\xbd" "c");
    // 0xA0 can't follow 0xED, so no two of these bytes belong together and each gets its own
    // replacement.
    EXPECT_EQ(util::lossy_utf8("\xed\xa0\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");  // a surrogate
    EXPECT_TRUE(util::is_valid_utf8("caf\xc3\xa9"));
    // An overlong spelling of "/": it has the shape of a two-byte sequence but is refused.
    EXPECT_FALSE(util::is_valid_utf8("\xc0\xaf"));
    EXPECT_EQ(util::trim_unicode_white_space("\xe3\x80\x80 \n busy \xc2\xa0\r\n"), "busy");
}

}  // namespace
}  // namespace http1
