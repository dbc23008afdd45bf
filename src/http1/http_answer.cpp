/*
 * Turns the raw bytes of an HTTP/1 response into a status, headers and body, and builds the text
 * of requests. llhttp reads just the head: its callbacks fill a Head and pause at the blank line,
 * after which the body is taken by chunked coding, by Content-Length or, with neither, as all
 * remaining bytes. No state is kept between calls, so each parse starts again from the first byte.
 */
#include "http1/http_answer.h"

#include <llhttp.h>

#include "util/utf8.h"

namespace http1 {

namespace {

constexpr std::string_view kCutShort = "the recorder's answer was cut short";
constexpr std::string_view kBadChunkSize = "bad chunk size";
constexpr std::string_view kBadContentLength = "bad Content-Length from the recorder";

struct Head {
    std::uint16_t status = 0;
    std::vector<std::pair<std::string, std::string>> raw_headers;  // bytes as sent
    bool header_done = false;  // the last header's value has ended
    bool too_many = false;
    bool complete = false;
    std::size_t length = 0;  // bytes up to and including the blank line
};

Head& head_of(llhttp_t* p) { return *static_cast<Head*>(p->data); }

int on_header_field(llhttp_t* p, const char* at, std::size_t n) {
    Head& h = head_of(p);
    // llhttp may deliver one name in several pieces. A new entry is begun just for the first
    // header or after the previous value has ended; other pieces extend the current name.
    if (h.raw_headers.empty() || h.header_done) {
        // Tested before adding, so exactly kMaxHeaders headers are accepted and the next one stops
        // the parse. The flag is what lets fault_text name this cause, as HPE_USER alone would
        // read as "invalid token".
        if (h.raw_headers.size() == kMaxHeaders) {
            h.too_many = true;
            return HPE_USER;
        }
        h.raw_headers.emplace_back();
        h.header_done = false;
    }
    h.raw_headers.back().first.append(at, n);
    return 0;
}

// Every header value is taken as plain text: the rules for Content-Length and
// Transfer-Encoding are ours, applied after the head, so llhttp must not judge
// those values itself.
int on_header_field_complete(llhttp_t* p) {
    p->header_state = 0;
    return 0;
}

int on_header_value(llhttp_t* p, const char* at, std::size_t n) {
    head_of(p).raw_headers.back().second.append(at, n);
    return 0;
}

int on_header_value_complete(llhttp_t* p) {
    head_of(p).header_done = true;
    return 0;
}

int on_headers_complete(llhttp_t* p) {
    head_of(p).complete = true;
    return HPE_PAUSED;  // the body is decoded by our own rules
}

std::string fault_text(llhttp_errno_t err, const char* reason, bool too_many) {
    if (too_many) return "too many headers";
    switch (err) {
        case HPE_INVALID_CONSTANT:
        case HPE_INVALID_VERSION:
            return "invalid HTTP version";
        case HPE_INVALID_STATUS:
            return "invalid response status";
        case HPE_INVALID_HEADER_TOKEN:
            // llhttp uses this one code for bad names and bad values alike, so its reason text has
            // to tell them apart.
            return std::string_view(reason ? reason : "").find("value") != std::string_view::npos
                       ? "invalid header value"
                       : "invalid header name";
        case HPE_CR_EXPECTED:
        case HPE_LF_EXPECTED:
            return "invalid new line";
        default:
            return "invalid token";
    }
}

util::Result<Head> parse_head(std::string_view bytes) {
    llhttp_settings_t settings;
    llhttp_settings_init(&settings);
    settings.on_header_field = on_header_field;
    settings.on_header_field_complete = on_header_field_complete;
    settings.on_header_value = on_header_value;
    settings.on_header_value_complete = on_header_value_complete;
    settings.on_headers_complete = on_headers_complete;
    llhttp_t parser;
    llhttp_init(&parser, HTTP_RESPONSE, &settings);
    Head head;
    parser.data = &head;
    const llhttp_errno_t err = llhttp_execute(&parser, bytes.data(), bytes.size());
    // The pause is the successful end, and the error position then marks where the body begins.
    if (err == HPE_PAUSED && head.complete) {
        head.status = parser.status_code;
        head.length = static_cast<std::size_t>(llhttp_get_error_pos(&parser) - bytes.data());
        return head;
    }
    // All the input was consumed without reaching the end of the head; empty input ends here too.
    if (err == HPE_OK) return util::fail(std::string(kCutShort));
    return util::fail("bad answer from the recorder: " +
                      fault_text(err, llhttp_get_error_reason(&parser), head.too_many));
}

// An unsigned number of `base` (10 or 16): one leading '+' allowed, then
// digits only; none when empty or beyond 64 bits.
std::optional<std::uint64_t> parse_count(std::string_view s, unsigned base) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        // Checks for overflow before multiplying. In base 10, with value 1844674407370955161, a
        // digit of 5 passes and gives the 64-bit maximum, while 6 lowers the limit to
        // 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / base) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// Each pass takes a size line and its data. For "4\r\nWiki\r\n0\r\n\r\n" the first pass reads size
// 4, appends "Wiki" and drops 6 bytes; the second reads 0 and returns.
util::Result<std::string> decode_chunked(std::string_view rest) {
    std::string body;
    for (;;) {
        if (rest.size() < 2) return util::fail(std::string(kCutShort));
        const std::size_t eol = rest.find("\r\n");
        if (eol == std::string_view::npos) return util::fail(std::string(kCutShort));
        std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol + 2);
        if (!util::is_valid_utf8(line)) return util::fail(std::string(kBadChunkSize));
        // Anything after a semicolon is a chunk extension and is ignored, so "1a;x=1" means 26
        // bytes.
        line = util::trim_unicode_white_space(line.substr(0, line.find(';')));
        const auto size = parse_count(line, 16);
        if (!size) return util::fail(std::string(kBadChunkSize));
        // The zero chunk completes the body; trailer fields and the last blank line aren't waited
        // for.
        if (*size == 0) return body;
        // Written as a subtraction because *size + 2 could wrap for a huge size; the first test
        // keeps the subtraction itself from going below zero.
        if (rest.size() < 2 || rest.size() - 2 < *size) return util::fail(std::string(kCutShort));
        body.append(rest.substr(0, *size));
        rest.remove_prefix(*size + 2);
    }
}

const std::string* first_header(const std::vector<std::pair<std::string, std::string>>& headers,
                                std::string_view name) {
    // With duplicate names the first one wins. The pointer refers into the given list, so it lasts
    // no longer than that entry.
    for (const auto& [n, v] : headers)
        if (n == name) return &v;
    return nullptr;
}

}  // namespace

const std::string* HttpAnswer::header(std::string_view name) const { return first_header(headers, name); }

util::Result<HttpAnswer> parse_http_answer(std::string_view bytes) {
    auto head = parse_head(bytes);
    if (!head) return std::move(head).take_error();
    HttpAnswer answer;
    answer.status = head->status;
    // Names are stored in lower case and header() compares exactly, so lookups must use lower-case
    // names.
    for (auto& [name, value] : head->raw_headers)
        answer.headers.emplace_back(util::ascii_lowercase(name), std::string(util::trim_unicode_white_space(util::lossy_utf8(value))));

    const std::string_view rest = bytes.substr(head->length);
    const std::string* encoding = answer.header("transfer-encoding");
    // Chunked coding takes precedence over Content-Length, and it is also found inside a list such
    // as "gzip, chunked".
    if (encoding && util::ascii_lowercase(*encoding).find("chunked") != std::string::npos) {
        auto body = decode_chunked(rest);
        if (!body) return std::move(body).take_error();
        answer.body = std::move(*body);
    } else if (const std::string* length_text = answer.header("content-length")) {
        const auto length = parse_count(*length_text, 10);
        if (!length) return util::fail(std::string(kBadContentLength));
        // Too few bytes is a failure, while bytes beyond the stated length are dropped.
        if (rest.size() < *length) return util::fail(std::string(kCutShort));
        answer.body = std::string(rest.substr(0, *length));
    } else {
        // Here the end of the input is the end of the body, so a cut can't be noticed.
        answer.body = std::string(rest);
    }
    return answer;
}

std::optional<HttpAnswer> answer_before_close(std::string_view bytes) {
    auto head = parse_head(bytes);
    if (!head) return std::nullopt;
    bool has_length = false;
    for (const auto& [name, value] : head->raw_headers)
        if (util::ascii_lowercase(name) == "content-length") has_length = true;
    // Without a stated length, a body that runs until close would look complete after any piece,
    // so such answers have to wait for the close. Chunked answers without a Content-Length wait as
    // well.
    if (!has_length) return std::nullopt;
    auto answer = parse_http_answer(bytes);
    if (!answer) return std::nullopt;
    return std::move(*answer);
}

std::string render_request(std::string_view method, std::string_view path, std::string_view body) {
    std::string out;
    out.append(method).append(" ").append(path).append(" HTTP/1.1\r\n");
    out.append("Host: localhost\r\n");
    out.append("User-Agent: torvena-manager\r\n");
    out.append("Accept: application/json\r\n");
    out.append("Connection: close\r\n");
    // Sent even for an empty body, as "Content-Length: 0"; the Content-Type line depends on there
    // being a body.
    out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    if (!body.empty()) out.append("Content-Type: application/json\r\n");
    out.append("\r\n");
    out.append(body);
    return out;
}

}  // namespace http1
