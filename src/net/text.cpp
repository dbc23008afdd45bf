#include "net/text.h"

#include <algorithm>

namespace net {

namespace {



void percent_encode(std::string& out, std::string_view part, std::string_view also) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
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

bool has_control_character(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80)
            return true;
    }
    return false;
}

std::string recorder_url(std::string_view base, std::string_view path) {
    path = path.substr(0, path.find('#'));
    const auto question = path.find('?');
    std::string out(base);
    percent_encode(out, path.substr(0, question), "\"#<>?`{}");
    if (question != std::string_view::npos) {
        out += '?';
        percent_encode(out, path.substr(question + 1), "\"#<>'");
    }
    return out;
}

}  // namespace net
