/*
 * Two helpers for building requests: a check for HTTP tokens, and a URL join that percent-encodes
 * path and query with different character sets.
 */
#include "net/text.h"

#include <algorithm>

namespace net {

namespace {



void percent_encode(std::string& out, std::string_view part, std::string_view also) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        // Tested as unsigned, so the bytes of UTF-8 letters count as 0x80 and up: C3 A9 becomes
        // %C3%A9.
        if (c <= 0x20 || c >= 0x7F || also.find(ch) != std::string_view::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
}

}  // namespace

bool is_token(std::string_view s) {
    const auto token_char = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    };
    return !s.empty() && std::all_of(s.begin(), s.end(), token_char);
}

std::string recorder_url(std::string_view base, std::string_view path) {
    // The fragment is cut first, so a '?' behind the '#' starts no query.
    path = path.substr(0, path.find('#'));
    const auto question = path.find('?');
    std::string out(base);
    percent_encode(out, path.substr(0, question), "\"#<>?`{}");
    // A '?' with nothing after it is kept.
    if (question != std::string_view::npos) {
        out += '?';
        percent_encode(out, path.substr(question + 1), "\"#<>'");
    }
    return out;
}

}  // namespace net
